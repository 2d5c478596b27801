#include "MailboxViewController.h"

#include <Foundation/NSLog.h>
#include <UIKit/UIBarButtonItem.h>
#include <UIKit/UINavigationBar.h>
#include <UIKit/UITableViewCell.h>

#include "MailtoComposer.h"

namespace {
constexpr int kDraftsSection = 0;
}

bool MailboxViewController::init() {
  if (!initWithStyle(UITableViewStyleGrouped)) return false;
  setTitle("Mail");
  return true;
}

void MailboxViewController::viewDidLoad() {
  navigationItem()->setRightBarButtonItem(UIBarButtonItem::initWithTitle(
      "Compose", UIBarButtonItemStyleBordered, sharedAs<MailboxViewController>(),
      &MailboxViewController::compose));
}

void MailboxViewController::viewWillAppear(bool animated) {
  reload();
  UITableViewController::viewWillAppear(animated);
}

void MailboxViewController::reload() {
  drafts_.clear();
  sent_.clear();
  for (auto& message : kg::mail::storedMessages()) {
    (message.folder == kg::mail::Folder::Drafts ? drafts_ : sent_).push_back(std::move(message));
  }
  if (isViewLoaded()) tableView()->reloadData();
}

const std::vector<kg::mail::StoredMessage>& MailboxViewController::folder(int section) const {
  return section == kDraftsSection ? drafts_ : sent_;
}

int MailboxViewController::numberOfRowsInSection(TableRef, int section) {
  return section < 2 ? static_cast<int>(folder(section).size()) : 0;
}

std::string MailboxViewController::titleForHeaderInSection(TableRef, int section) {
  return section == kDraftsSection ? "Drafts" : "Sent";
}

std::shared_ptr<UITableViewCell> MailboxViewController::cellForRowAtIndexPath(
    TableRef table, const NSIndexPath& path) {
  auto cell = table->dequeueReusableCellWithIdentifier("Message");
  if (!cell) {
    cell = kg::initWith<UITableViewCell>(&UITableViewCell::initWithStyle,
                                         UITableViewCellStyleSubtitle, std::string("Message"));
  }
  const auto& headers = folder(path.section()).at(static_cast<size_t>(path.row())).headers;
  cell->textLabel()->setText(headers.subject.empty() ? "No Subject" : headers.subject);
  cell->detailTextLabel()->setText(headers.to.empty() ? "No Recipients" : headers.to);
  cell->setSelectionStyle(UITableViewCellSelectionStyleNone);
  return cell;
}

void MailboxViewController::compose() {
  present(kg::plainInit<MFMailComposeViewController>());
}

bool MailboxViewController::composeAddress(std::string_view address) {
  auto composer = composerForAddress(address);
  if (!composer) return false;
  present(composer);
  return true;
}

void MailboxViewController::present(const std::shared_ptr<MFMailComposeViewController>& composer) {
  // The screen in front gives way to the new message.
  auto root = navigationController();
  if (!composer || !root) return;
  if (root->modalViewController()) root->dismissModalViewControllerAnimated(false);
  composer->setMailComposeDelegate(sharedAs<MailboxViewController>());
  root->presentModalViewController(composer, true);
}

void MailboxViewController::mailComposeController(
    const std::shared_ptr<MFMailComposeViewController>& controller, MFMailComposeResult result,
    const NSError* error) {
  if (error) NSLog("Mail: %@", error->localizedDescription);
  (void)result;
  controller->dismissModalViewControllerAnimated(true);
  reload();
}

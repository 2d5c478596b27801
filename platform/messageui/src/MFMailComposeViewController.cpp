/*
 * Fills the compose page from what the program gives and reads it back as a message when the
 * composer finishes. The page's fields are the only copy of that content, so what the user edits
 * is what gets stored. finishWithResult brings the outcome together: it checks, stores, logs and
 * then tells the delegate, and it leaves the dismissal to the program. A list of weak references
 * lets shownComposer find the composer in front.
 */
#include <Foundation/NSDate.h>
#include <Foundation/NSLog.h>
#include <KGDevice/Profile.h>
#include <KGMail/MailStore.h>
#include <MessageUI/MFMailComposeViewController.h>
#include <UIKit/UIWindow.h>

#include <algorithm>

#include "KGMailBodyView.h"
#include "KGMailComposeScreen.h"
#include "KGMailComposeView.h"
#include "MailVerb.h"

KG_REGISTER_CLASS(MFMailComposeViewController);

namespace {

// Every composer made in this process, to find the one on screen.
std::vector<std::weak_ptr<MFMailComposeViewController>>& composers() {
  // Weak, so that the list keeps no composer alive; init drops the expired ones.
  static std::vector<std::weak_ptr<MFMailComposeViewController>> all;
  return all;
}

std::string joined(const std::vector<std::string>& recipients) {
  std::string text;
  // The separator depends on the text so far, so an empty first recipient leaves no leading comma.
  for (const auto& r : recipients) text += (text.empty() ? "" : ", ") + kg::mail::oneLine(r);
  return text;
}

std::vector<std::string> recipientsOf(const std::string& text) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at <= text.size()) {
    size_t end = std::min(text.find(',', at), text.size());
    std::string one = text.substr(at, end - at);
    size_t start = one.find_first_not_of(' ');
    if (start != std::string::npos)
      out.push_back(one.substr(start, one.find_last_not_of(' ') - start + 1));
    at = end + 1;
  }
  return out;
}

// The device's own mail address.
std::string senderAddress() {
  std::string host = kg::device::currentProfile().hostName;
  std::transform(host.begin(), host.end(), host.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return "mobile@" + (host.empty() ? std::string("localhost") : host) + ".local";
}

const char* resultWord(MFMailComposeResult result) {
  switch (result) {
    case MFMailComposeResultCancelled:
      return "cancelled";
    case MFMailComposeResultSaved:
      return "saved";
    case MFMailComposeResultSent:
      return "sent";
    case MFMailComposeResultFailed:
      return "failed";
  }
  // Reached by a value outside the enumerators, which the switch lets through.
  return "finished";
}

}  // namespace

bool MFMailComposeViewController::canSendMail() {
  return kg::device::currentProfile().canSendMail;
}

// Needs an object already held by a shared_ptr, since sharedAs is used here. The screen gets only
// a weak reference back: this composer owns the screen, and a strong one would keep both alive for
// ever.
bool MFMailComposeViewController::init() {
  if (!UINavigationController::init()) return false;
  screen_ = std::make_shared<KGMailComposeScreen>();
  if (!screen_->init()) return false;
  pushViewController(screen_, false);
  screen_->setComposer(sharedAs<MFMailComposeViewController>());
  auto& all = composers();
  std::erase_if(all, [](const auto& weak) { return weak.expired(); });
  all.push_back(sharedAs<MFMailComposeViewController>());
  kg::mail::registerMailVerb();
  return true;
}

void MFMailComposeViewController::setSubject(std::string subject) {
  screen_->page()->subjectField()->setText(kg::mail::oneLine(subject));
  screen_->subjectChanged();
}

void MFMailComposeViewController::setToRecipients(std::vector<std::string> recipients) {
  screen_->page()->toField()->setText(joined(recipients));
}

void MFMailComposeViewController::setCcRecipients(std::vector<std::string> recipients) {
  screen_->page()->ccField()->setText(joined(recipients));
}

void MFMailComposeViewController::setBccRecipients(std::vector<std::string> recipients) {
  screen_->page()->bccField()->setText(joined(recipients));
  // An empty list hides the row again; its text has just been emptied too, so no recipient stays
  // behind in a hidden field.
  screen_->page()->setShowsBcc(!recipients.empty());
}

void MFMailComposeViewController::setMessageBody(std::string body, bool isHTML) {
  screen_->page()->bodyView()->setText(std::move(body));
  screen_->page()->setHTML(isHTML);
}

// Built anew on each call from the text on the page. No message ID is set here; formatMessage
// makes one when it is empty.
kg::mail::MailMessage MFMailComposeViewController::message() const {
  const auto& page = screen_->page();
  kg::mail::MailMessage m;
  m.from = senderAddress();
  m.to = recipientsOf(page->toField()->text());
  m.cc = recipientsOf(page->ccField()->text());
  m.bcc = recipientsOf(page->bccField()->text());
  m.subject = page->subjectField()->text();
  m.body = page->bodyView()->text();
  m.isHTML = page->isHTML();
  m.date = NSDate::date().timeIntervalSince1970();
  return m;
}

kg::Outcome MFMailComposeViewController::finishWithResult(MFMailComposeResult result) {
  // Lets a composer finish once. A second answer, such as a verb sent before the program has
  // dismissed the composer, is refused and stores nothing.
  if (finished_) {
    return kg::Outcome::refused(
        "The mail composer has already finished; its program has not dismissed it.");
  }
  auto m = message();
  // Checked before finished_ is set, so the user can add a recipient and send again.
  if (result == MFMailComposeResultSent && m.to.empty() && m.cc.empty() && m.bcc.empty()) {
    return kg::Outcome::refused("The message has no recipient, so it cannot be sent.");
  }
  // Set before the delegate is called, so a call back into this method from there is refused.
  finished_ = true;
  std::optional<NSError> error;
  if (result == MFMailComposeResultSent || result == MFMailComposeResultSaved) {
    bool sent = result == MFMailComposeResultSent;
    auto path = kg::mail::storeMessage(sent ? kg::mail::Folder::Sent : kg::mail::Folder::Drafts, m);
    if (path) {
      storedPath_ = *path;
    } else {
      // A message that cannot be stored turns Sent or Saved into Failed, with the reason in the
      // error. The method still returns done, so a caller has to look at the stored path to tell.
      result = MFMailComposeResultFailed;
      error = NSError{sent ? MFMailComposeErrorCodeSendFailed : MFMailComposeErrorCodeSaveFailed,
                      MFMailComposeErrorDomain, path.reason()};
    }
  } else if (result == MFMailComposeResultFailed) {
    error = NSError{MFMailComposeErrorCodeSendFailed, MFMailComposeErrorDomain,
                    "The message could not be sent."};
  }
  if (storedPath_.empty()) {
    NSLog("Mail composer: %@",
          error ? error->localizedDescription : std::string(resultWord(result)));
  } else {
    NSLog("Mail composer: %@ %@", resultWord(result), storedPath_);
  }
  if (auto delegate = mailComposeDelegate()) {
    // The error is a local, so the pointer is good only during this call; it is null when nothing
    // failed.
    delegate->mailComposeController(sharedAs<MFMailComposeViewController>(), result,
                                    error ? &*error : nullptr);
  }
  return kg::Outcome::done();
}

std::shared_ptr<MFMailComposeViewController> MFMailComposeViewController::shownComposer(
    const UIWindow& window) {
  // Only direct subviews of the window count, and a later one lies in front of an earlier one.
  // With composers at index 1 and 3, the one at 3 is returned.
  std::shared_ptr<MFMailComposeViewController> top;
  size_t topIndex = 0;
  const auto& views = window.subviews();
  for (const auto& weak : composers()) {
    auto composer = weak.lock();
    // isViewLoaded is asked first, because view() would otherwise load the view of a composer that
    // was never shown.
    if (!composer || !composer->isViewLoaded()) continue;
    auto it = std::find(views.begin(), views.end(), composer->view());
    if (it == views.end() || (*it)->isHidden()) continue;
    size_t index = static_cast<size_t>(it - views.begin());
    if (!top || index > topIndex) {
      top = composer;
      topIndex = index;
    }
  }
  return top;
}

#include "AboutViewController.h"

#include <Foundation/NSBundle.h>
#include <Foundation/NSRunLoop.h>
#include <Foundation/NSURL.h>
#include <UIKit/UIApplication.h>
#include <UIKit/UIBarButtonItem.h>
#include <UIKit/UIButton.h>
#include <UIKit/UIColor.h>
#include <UIKit/UIDevice.h>
#include <UIKit/UIFont.h>
#include <UIKit/UIImage.h>
#include <UIKit/UINavigationController.h>
#include <UIKit/UIScreen.h>

#include "WebViewController.h"
#include "logic/AboutTable.h"
#include "logic/SupportMail.h"

namespace {

constexpr int kContactAlertTag = 0;
// Where the rows of a phone's list begin.
constexpr double kButtonSide = 10;
constexpr double kResultSheetSeconds = 1.5;

// Lines its buttons up with the list's rows, evenly spaced, at any width.
class AboutButtonsView : public UIView {
 public:
  void layoutSubviews() override {
    double side = kButtonSide;
    if (auto table = std::dynamic_pointer_cast<UITableView>(superview())) {
      const CGRect row = table->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0));
      if (row.size.width > 0) side = row.origin.x;
    }
    const auto frames = kg::prefs::aboutButtonFrames(bounds().size.width, side,
                                                     static_cast<int>(subviews().size()));
    for (std::size_t i = 0; i < frames.size(); ++i) {
      const auto& f = frames[i];
      subviews()[i]->setFrame(CGRectMake(f.x, f.y, f.width, f.height));
    }
  }
};

}  // namespace

void AboutViewController::loadView() {
  tblMore = std::make_shared<UITableView>();
  tblMore->initWithFrame(UIScreen::mainScreen()->applicationFrame(), UITableViewStyleGrouped);
  auto self = sharedAs<AboutViewController>();
  tblMore->setDataSource(std::static_pointer_cast<UITableViewDataSource>(self));
  tblMore->setDelegate(std::static_pointer_cast<UITableViewDelegate>(self));

  // The buttons under the list.
  auto buttons =
      kg::initWithFrame<AboutButtonsView>(CGRectMake(0, 0, 320, kg::prefs::aboutButtonsHeight()));
  struct Button {
    const char* title;
    void (AboutViewController::*action)();
  };
  const Button shown[] = {{"Donate", &AboutViewController::touchDonate},
                          {"Contact", &AboutViewController::showPicker},
                          {"Support", &AboutViewController::emailSupport}};
  for (const Button& b : shown) {
    auto button = UIButton::buttonWithType(UIButtonTypeRoundedRect);
    button->setTitle(NSLocalizedString(b.title), UIControlStateNormal);
    button->addTarget(self, b.action, UIControlEventTouchUpInside);
    buttons->addSubview(button);
  }
  tblMore->setTableFooterView(buttons);
  setView(tblMore);
}

void AboutViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  links_ = kg::prefs::readProgramLinks(
      NSBundle::mainBundle()->pathForResource("Links", "plist").value_or(""));
  setTitle(NSLocalizedString("Kestrelgate Pro"));
  navigationItem()->setBackBarButtonItem(
      UIBarButtonItem::initWithTitle(NSLocalizedString("About"), UIBarButtonItemStylePlain));
}

void AboutViewController::viewWillAppear(bool animated) {
  UIViewController::viewWillAppear(animated);
  tblMore->reloadData();
}

int AboutViewController::numberOfSectionsInTableView(TableRef) {
  return 1;
}

int AboutViewController::numberOfRowsInSection(TableRef, int section) {
  return section == 0 ? static_cast<int>(kg::prefs::aboutRows(links_).size()) : 0;
}

std::string AboutViewController::titleForFooterInSection(TableRef, int section) {
  return section == 0 ? kg::prefs::aboutFooter(version(), links_) : "";
}

std::shared_ptr<UITableViewCell> AboutViewController::cellForRowAtIndexPath(
    TableRef tableView, const NSIndexPath& indexPath) {
  auto cell = tableView->dequeueReusableCellWithIdentifier("Cell");
  if (!cell) {
    cell = std::make_shared<UITableViewCell>();
    cell->initWithStyle(UITableViewCellStyleDefault, "Cell");
    // The size of the settings rows, so that the handles fit.
    cell->textLabel()->setFont(UIFont::boldSystemFontOfSize(17));
  }
  auto rows = kg::prefs::aboutRows(links_);
  if (indexPath.row() < 0 || indexPath.row() >= static_cast<int>(rows.size())) return cell;
  const auto& row = rows[static_cast<size_t>(indexPath.row())];
  cell->textLabel()->setText(row.text);
  cell->imageView()->setImage(UIImage::imageNamed(row.image));
  cell->setAccessoryType(UITableViewCellAccessoryDisclosureIndicator);
  cell->setSelectionStyle(UITableViewCellSelectionStyleBlue);
  return cell;
}

void AboutViewController::didSelectRowAtIndexPath(TableRef tableView,
                                                  const NSIndexPath& indexPath) {
  tableView->deselectRowAtIndexPath(indexPath, true);
  auto rows = kg::prefs::aboutRows(links_);
  if (indexPath.row() < 0 || indexPath.row() >= static_cast<int>(rows.size())) return;
  pushSite(rows[static_cast<size_t>(indexPath.row())].siteType);
}

void AboutViewController::touchDonate() {
  pushSite("donate");
}

void AboutViewController::showPicker() {
  auto alert = UIAlertView::initWithTitle(
      "Contact " + links_.makerName,
      "The contact form is disabled. Please write to " + links_.supportAddress + ".",
      sharedAs<AboutViewController>(), "Okay");
  alert->setTag(kContactAlertTag);
  alert->show();
}

std::string AboutViewController::deviceID() const {
  return kg::prefs::deviceIDFrom(UIDevice::currentDevice()->uniqueIdentifier());
}

void AboutViewController::emailSupport() {
  if (MFMailComposeViewController::canSendMail()) {
    displayComposerSheet();
  } else {
    launchMailAppOnDevice();
  }
}

void AboutViewController::displayComposerSheet() {
  auto composer = kg::plainInit<MFMailComposeViewController>();
  if (!composer) return;
  composer->setMailComposeDelegate(sharedAs<AboutViewController>());
  composer->setSubject(kg::prefs::kSupportMailSubject);
  composer->setToRecipients({links_.supportAddress});
  composer->setMessageBody(supportMailBody(), false);
  presentModalViewController(composer, true);
}

void AboutViewController::launchMailAppOnDevice() {
  auto address = kg::prefs::supportMailtoAddress(links_.supportAddress, links_.greetingSubject,
                                                 supportMailBody());
  UIApplication::sharedApplication()->openURL(NSURL::URLWithString(address));
}

void AboutViewController::mailComposeController(const std::shared_ptr<MFMailComposeViewController>&,
                                                MFMailComposeResult result, const NSError*) {
  loadingActionSheet = UIActionSheet::initWithTitle(kg::prefs::mailResultText(result), {},
                                                    std::nullopt, std::nullopt);
  dismissModalViewControllerAnimated(true);
  loadingActionSheet->showInView(view());
  performSelector<AboutViewController, const std::shared_ptr<UIActionSheet>&>(
      sharedAs<AboutViewController>(), &AboutViewController::closeActionSheet, loadingActionSheet,
      kResultSheetSeconds);
}

void AboutViewController::closeActionSheet(const std::shared_ptr<UIActionSheet>& sheet) {
  if (sheet) sheet->dismissWithClickedButtonIndex(0, true);
}

std::string AboutViewController::supportMailBody() const {
  auto device = UIDevice::currentDevice();
  return kg::prefs::supportMailBody(
      version(), kg::prefs::deviceOSText(device->model(), device->systemVersion()), deviceID());
}

std::string AboutViewController::version() {
  const plist::Value* value = NSBundle::mainBundle()->objectForInfoDictionaryKey("CFBundleVersion");
  return value && value->asString() ? *value->asString() : "";
}

void AboutViewController::pushSite(const std::string& siteType) {
  auto navigation = navigationController();
  if (!navigation) return;
  navigation->pushViewController(WebViewController::initWithSiteType(siteType), true);
}

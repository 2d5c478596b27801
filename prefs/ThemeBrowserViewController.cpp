#include "ThemeBrowserViewController.h"

#include <Foundation/NSBundle.h>
#include <Foundation/NSLog.h>
#include <Foundation/NSRunLoop.h>
#include <Foundation/NSURLConnection.h>
#include <KGPropertyList/Plist.h>
#include <Shared/Keys.h>
#include <Shared/Settings.h>
#include <UIKit/UIApplication.h>
#include <UIKit/UIBarButtonItem.h>
#include <UIKit/UIColor.h>
#include <UIKit/UIFont.h>
#include <UIKit/UINavigationBar.h>
#include <UIKit/UINavigationController.h>
#include <dispatch/dispatch.h>

#include <chrono>

#include "AppDelegate.h"
#include "TBViewCell.h"
#include "WebViewController.h"
#include "logic/FeaturedTheme.h"
#include "logic/SupportMail.h"
#include "logic/ThemeAuthorMail.h"
#include "logic/ThemeDescription.h"
#include "logic/ThemeFolders.h"

namespace {

constexpr int kFeaturedSection = 0;
constexpr int kInstalledSection = 1;
constexpr double kRowHeight = 90;
constexpr const char* kCellIdentifier = "CustomCell";

using Clock = std::chrono::steady_clock;

// A synchronous read from the maker's server that ends by `deadline`.
std::optional<plist::Data> fetch(const std::string& address, Clock::time_point deadline) {
  const double seconds = std::chrono::duration<double>(deadline - Clock::now()).count();
  auto url = NSURL::URLWithString(address);
  if (!url || seconds <= 0) return std::nullopt;
  auto request =
      NSURLRequest::requestWithURL(url, NSURLRequestReloadIgnoringLocalCacheData, seconds);
  NSURLResponse response;
  NSError error;
  auto body = NSURLConnection::sendSynchronousRequest(*request, &response, &error);
  if (!body || response.statusCode >= 400) return std::nullopt;
  return body;
}

std::optional<plist::Dictionary> fetchDescription(Clock::time_point deadline) {
  auto body = fetch(kg::prefs::featuredThemeAddress(), deadline);
  auto value = body ? plist::parse(std::span<const std::uint8_t>(*body)) : std::nullopt;
  if (!value || !value->isDictionary()) return std::nullopt;
  return *value->asDictionary();
}

void fill(TBCustomCell& cell, const kg::prefs::ThemeTexts& texts) {
  cell.setCellThemeTitle(texts.title);
  cell.setCellThemeAuthor(texts.author);
  cell.setCellThemeDescription(texts.description);
  cell.setCellThemeURL(texts.website);
}

}  // namespace

void ThemeBrowserViewController::viewDidLoad() {
  UITableViewController::viewDidLoad();
  setTitle(NSLocalizedString("Theme Browser"));
  navigationItem()->setBackBarButtonItem(
      UIBarButtonItem::initWithTitle(NSLocalizedString("Themes"), UIBarButtonItemStylePlain));
  navigationItem()->setRightBarButtonItem(UIBarButtonItem::initWithTitle(
      NSLocalizedString("Help"), UIBarButtonItemStyleDone, sharedAs<ThemeBrowserViewController>(),
      &ThemeBrowserViewController::launchHelp));
}

void ThemeBrowserViewController::viewWillAppear(bool animated) {
  UITableViewController::viewWillAppear(animated);
  reloadThemes();
}

void ThemeBrowserViewController::launchHelp() {
  if (auto navigation = navigationController()) {
    navigation->pushViewController(WebViewController::initWithSiteType("helpwiththemes"), true);
  }
}

void ThemeBrowserViewController::reloadThemes() {
  auto self = sharedAs<ThemeBrowserViewController>();
  dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [self] {
    auto listed = kg::prefs::installedThemeFolders();
    dispatch_async(dispatch_get_main_queue(),
                   [self, listed = std::move(listed)]() mutable { self->showThemes(listed); });
  });
}

void ThemeBrowserViewController::showThemes(std::vector<std::string> listed) {
  themes = std::move(listed);
  auto table = tableView();
  if (themes.empty()) {
    if (!lblNoThemes) {
      const CGSize size = table->frame().size;
      lblNoThemes = kg::initWithFrame<UILabel>(CGRectMake(0, size.height / 2 + 50, size.width, 30));
      lblNoThemes->setText(NSLocalizedString("No Themes"));
      lblNoThemes->setTextAlignment(UITextAlignmentCenter);
      lblNoThemes->setFont(UIFont::boldSystemFontOfSize(17));
      lblNoThemes->setBackgroundColor(UIColor::clearColor());
      lblNoThemes->setTextColor(AppDelegate::colorWithHexString("333333"));
      lblNoThemes->setShadowColor(AppDelegate::colorWithHexString("EDEDED"));
      table->addSubview(lblNoThemes);
    }
    lblNoThemes->setHidden(false);
  } else if (lblNoThemes) {
    lblNoThemes->setHidden(true);
  }
  table->reloadData();
}

void ThemeBrowserViewController::removeThemeNamed(const std::string& name) {
  NSError error;
  switch (kg::prefs::removeTheme(name, &error)) {
    case kg::prefs::ThemeRemoval::NotAThemeFolder:
      NSLog("Theme Browser: \"%@\" is no theme folder; nothing was removed.", name);
      break;
    case kg::prefs::ThemeRemoval::Failed:
      NSLog("Theme Browser: \"%@\" was not uninstalled: %@", name, error.localizedDescription);
      UIAlertView::initWithTitle(NSLocalizedString("Theme Not Uninstalled"),
                                 error.localizedDescription, sharedAs<ThemeBrowserViewController>(),
                                 NSLocalizedString("OK"))
          ->show();
      break;
    case kg::prefs::ThemeRemoval::Removed:
      break;
  }
  reloadThemes();
  tmpDelete.clear();
}

int ThemeBrowserViewController::numberOfSectionsInTableView(TableRef) {
  return 2;
}

int ThemeBrowserViewController::numberOfRowsInSection(TableRef, int section) {
  if (section == kFeaturedSection) return 1;
  if (section == kInstalledSection) return static_cast<int>(themes.size());
  return 0;
}

double ThemeBrowserViewController::heightForRowAtIndexPath(TableRef, const NSIndexPath&) {
  return kRowHeight;
}

std::string ThemeBrowserViewController::titleForHeaderInSection(TableRef, int section) {
  if (section == kFeaturedSection) return NSLocalizedString("Featured Themes");
  if (section == kInstalledSection) return NSLocalizedString("Installed Themes");
  return "";
}

std::shared_ptr<TBCustomCell> ThemeBrowserViewController::reusableCell(TableRef tableView) {
  if (auto reused = std::dynamic_pointer_cast<TBCustomCell>(
          tableView->dequeueReusableCellWithIdentifier(kCellIdentifier))) {
    return reused;
  }
  tmpCell = TBViewCell::cellFromLayout(kCellIdentifier);
  auto cell = tmpCell;
  tmpCell = nullptr;
  return cell;
}

std::shared_ptr<UITableViewCell> ThemeBrowserViewController::cellForRowAtIndexPath(
    TableRef tableView, const NSIndexPath& indexPath) {
  if (indexPath.section() == kFeaturedSection) return featuredCell(tableView);
  return installedCell(tableView, themes.at(static_cast<size_t>(indexPath.row())));
}

std::shared_ptr<UITableViewCell> ThemeBrowserViewController::featuredCell(TableRef tableView) {
  auto cell = reusableCell(tableView);
  cell->setSelectionStyle(UITableViewCellSelectionStyleBlue);
  cell->setAccessoryType(UITableViewCellAccessoryDisclosureIndicator);
  cell->setBackgroundColor(nullptr);
  const auto deadline =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(
                         std::chrono::duration<double>(kg::prefs::kFeaturedThemeTimeout));
  auto featured = kg::prefs::featuredThemeFrom(fetchDescription(deadline));
  std::shared_ptr<UIImage> preview;
  if (featured.previewAddress) {
    if (auto data = fetch(*featured.previewAddress, deadline)) {
      preview = UIImage::imageWithData(*data);
    }
  }
  cell->setPreview(preview);
  fill(*cell, featured.texts);
  return cell;
}

std::shared_ptr<UITableViewCell> ThemeBrowserViewController::installedCell(
    TableRef tableView, const std::string& folder) {
  auto row = kg::prefs::installedThemeRow(
      folder, kg::shared::settingString(kg::shared::kKestrelgateCurrentTheme));
  auto cell = reusableCell(tableView);
  cell->setSelectionStyle(UITableViewCellSelectionStyleNone);
  cell->setAccessoryType(UITableViewCellAccessoryNone);
  cell->setBackgroundColor(nullptr);
  if (auto hex = kg::prefs::backgroundColorHex(row.background)) {
    cell->setBackgroundColor(AppDelegate::colorWithHexString(*hex));
  }
  cell->setPreview(row.previewPath.empty() ? UIImage::imageNamed("nopreview.png")
                                           : UIImage::imageWithContentsOfFile(row.previewPath));
  fill(*cell, row.texts);
  if (row.email) cell->setAccessoryType(UITableViewCellAccessoryDetailDisclosureButton);
  return cell;
}

void ThemeBrowserViewController::didSelectRowAtIndexPath(TableRef tableView,
                                                         const NSIndexPath& indexPath) {
  tableView->deselectRowAtIndexPath(indexPath, true);
  if (indexPath.section() == kFeaturedSection) {
    if (auto navigation = navigationController()) {
      navigation->pushViewController(WebViewController::initWithSiteType("featured"), true);
    }
  } else if (indexPath.section() == kInstalledSection &&
             kg::prefs::chooseTheme(themes.at(static_cast<size_t>(indexPath.row())))) {
    reloadThemes();
  }
}

void ThemeBrowserViewController::accessoryButtonTappedForRowWithIndexPath(
    TableRef, const NSIndexPath& indexPath) {
  if (indexPath.section() != kInstalledSection) return;
  auto row =
      kg::prefs::installedThemeRow(themes.at(static_cast<size_t>(indexPath.row())), std::nullopt);
  if (row.email) showPickerForTheme(row.texts.title, *row.email);
}

void ThemeBrowserViewController::showPickerForTheme(const std::string& theme,
                                                    const std::string& andEmailAddress) {
  if (MFMailComposeViewController::canSendMail()) {
    displayComposerSheetForTheme(theme, andEmailAddress);
  } else {
    launchMailAppOnDeviceForTheme(theme, andEmailAddress);
  }
}

void ThemeBrowserViewController::displayComposerSheetForTheme(const std::string& theme,
                                                              const std::string& andEmailAddress) {
  auto composer = kg::plainInit<MFMailComposeViewController>();
  if (!composer) return;
  composer->setMailComposeDelegate(sharedAs<ThemeBrowserViewController>());
  composer->setSubject(kg::prefs::authorMailSubject(theme));
  composer->setToRecipients({andEmailAddress});
  const plist::Value* version =
      NSBundle::mainBundle()->objectForInfoDictionaryKey("CFBundleVersion");
  composer->setMessageBody(
      kg::prefs::authorMailBody(version ? version->stringValue().value_or("") : "",
                                kg::shared::settingString(kg::shared::kKestrelgateCurrentTheme)),
      false);
  presentModalViewController(composer, true);
}

void ThemeBrowserViewController::launchMailAppOnDeviceForTheme(const std::string& theme,
                                                               const std::string& andEmailAddress) {
  UIApplication::sharedApplication()->openURL(
      NSURL::URLWithString(kg::prefs::authorMailtoAddress(andEmailAddress, theme)));
}

void ThemeBrowserViewController::mailComposeController(
    const std::shared_ptr<MFMailComposeViewController>&, MFMailComposeResult didFinishWithResult,
    const NSError*) {
  loadingActionSheet = UIActionSheet::initWithTitle(kg::prefs::mailResultText(didFinishWithResult),
                                                    {}, std::nullopt, std::nullopt);
  dismissModalViewControllerAnimated(true);
  loadingActionSheet->showInView(view());
  NSTimer::scheduledTimerWithTimeInterval(1.5, sharedAs<ThemeBrowserViewController>(),
                                          &ThemeBrowserViewController::closeActionSheet, false);
}

void ThemeBrowserViewController::closeActionSheet() {
  if (loadingActionSheet) loadingActionSheet->dismissWithClickedButtonIndex(0, true);
}

void ThemeBrowserViewController::commitEditingStyle(TableRef, UITableViewCellEditingStyle style,
                                                    const NSIndexPath& indexPath) {
  if (style != UITableViewCellEditingStyleDelete || indexPath.section() != kInstalledSection) {
    return;
  }
  tmpDelete = themes.at(static_cast<size_t>(indexPath.row()));
  auto alert = UIAlertView::initWithTitle(
      NSLocalizedString("Uninstall Theme?"),
      NSStringWithFormat(NSLocalizedString("Are you sure you want to uninstall the \"%@\" theme?"),
                         tmpDelete),
      sharedAs<ThemeBrowserViewController>(), NSLocalizedString("Cancel"),
      {NSLocalizedString("Uninstall")});
  alert->show();
}

UITableViewCellEditingStyle ThemeBrowserViewController::editingStyleForRowAtIndexPath(
    TableRef, const NSIndexPath& indexPath) {
  return indexPath.section() == kInstalledSection ? UITableViewCellEditingStyleDelete
                                                  : UITableViewCellEditingStyleNone;
}

std::string ThemeBrowserViewController::titleForDeleteConfirmationButtonForRowAtIndexPath(
    TableRef, const NSIndexPath&) {
  return NSLocalizedString("uninstall");
}

bool ThemeBrowserViewController::canEditRowAtIndexPath(TableRef, const NSIndexPath& indexPath) {
  return indexPath.section() == kInstalledSection;
}

void ThemeBrowserViewController::alertView(const std::shared_ptr<UIAlertView>&, int buttonIndex) {
  if (buttonIndex == 1) {
    removeThemeNamed(tmpDelete);
  } else {
    tmpDelete.clear();
  }
}

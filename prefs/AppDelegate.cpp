#include "AppDelegate.h"

#include <CoreFoundation/notify.h>
#include <Foundation/NSNotificationCenter.h>
#include <Shared/Notifications.h>
#include <UIKit/UIScreen.h>

#include "RootViewController.h"
#include "Screens.h"
#include "WebViewController.h"
#include "logic/HexColor.h"
#include "logic/LaunchCounter.h"

namespace {

constexpr int kAnnouncementsPromptTag = 1;
constexpr int kPromptNoIndex = 0;
constexpr int kPromptYesIndex = 1;

}  // namespace

bool AppDelegate::application(UIApplication&, const plist::Dictionary&) {
  checkUserLaunchCount();
  notify_post(kg::shared::kRegisterPluginsNotification);
  window = kg::initWithFrame<UIWindow>(UIScreen::mainScreen()->bounds());
  auto root = kg::prefs::groupedScreen<RootViewController>();
  navigationController = std::make_shared<UINavigationController>();
  navigationController->initWithRootViewController(root);
  window->setRootViewController(navigationController);
  window->makeKeyAndVisible();
  if (pendingPrompt_) std::exchange(pendingPrompt_, nullptr)->show();
  return true;
}

void AppDelegate::applicationWillResignActive(UIApplication&) {
  notify_post(kg::shared::kReloadSettingsNotification);
}

void AppDelegate::applicationDidEnterBackground(UIApplication&) {
  notify_post(kg::shared::kReloadSettingsNotification);
}

void AppDelegate::applicationWillEnterForeground(UIApplication&) {}

void AppDelegate::applicationDidBecomeActive(UIApplication&) {
  NSNotificationCenter::defaultCenter().postNotificationName(kg::shared::kUpdateTablesNotification);
}

void AppDelegate::applicationWillTerminate(UIApplication&) {
  notify_post(kg::shared::kReloadSettingsNotification);
}

void AppDelegate::checkUserLaunchCount() {
  auto before = kg::prefs::countLaunch();
  if (!before || !kg::prefs::announcementsPromptDue(*before)) return;
  auto prompt = UIAlertView::initWithTitle(
      "Have you read the latest Announcements?",
      "You can view updates and news in the Announcements section. \n\nWould you like to view "
      "them now?",
      sharedAs<AppDelegate>(), "No", {"Yes"});
  prompt->setTag(kAnnouncementsPromptTag);
  if (UIWindow::keyWindow()) {
    prompt->show();
  } else {
    pendingPrompt_ = prompt;
  }
}

void AppDelegate::alertView(const std::shared_ptr<UIAlertView>& alertView, int buttonIndex) {
  if (!alertView || alertView->tag() != kAnnouncementsPromptTag) return;
  if (buttonIndex == kPromptNoIndex) kg::prefs::resetLaunchCount();
  // The counter stays as counted: the prompt comes again at its next value.
  if (buttonIndex == kPromptYesIndex) {
    navigationController->pushViewController(WebViewController::initWithSiteType("announcements"),
                                             true);
  }
}

std::shared_ptr<UIColor> AppDelegate::colorWithHexString(std::string_view text) {
  auto components = kg::prefs::hexColorComponents(text);
  if (!components) return UIColor::grayColor();
  return UIColor::colorWithRed(components->red, components->green, components->blue,
                               components->alpha);
}

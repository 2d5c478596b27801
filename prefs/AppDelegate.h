#pragma once
// The settings program's delegate: builds the window around the main
// settings screen, asks the assistant to register new plugins, counts
// launches for the announcements prompt and tells the rest of the system
// when the program comes and goes.
#include <Foundation/NSObject.h>
#include <UIKit/UIAlertView.h>
#include <UIKit/UIApplication.h>
#include <UIKit/UIColor.h>
#include <UIKit/UINavigationController.h>
#include <UIKit/UIWindow.h>

#include <memory>
#include <string_view>

class AppDelegate : public UIResponder, public UIApplicationDelegate, public UIAlertViewDelegate {
 public:
  bool application(UIApplication& application,
                   const plist::Dictionary& didFinishLaunchingWithOptions) override;
  void applicationWillResignActive(UIApplication& application) override;
  void applicationDidEnterBackground(UIApplication& application) override;
  void applicationWillEnterForeground(UIApplication& application) override;
  void applicationDidBecomeActive(UIApplication& application) override;
  void applicationWillTerminate(UIApplication& application) override;

  // Counts this launch; may put the announcements prompt up.
  void checkUserLaunchCount();
  // Answers the announcements prompt (tag 1).
  void alertView(const std::shared_ptr<UIAlertView>& alertView, int buttonIndex) override;

  // Grey for any text that is not six hexadecimal digits.
  static std::shared_ptr<UIColor> colorWithHexString(std::string_view text);

  std::shared_ptr<UIWindow> window;
  std::shared_ptr<UINavigationController> navigationController;

 private:
  // An alert needs the key window, which the launch makes after counting.
  std::shared_ptr<UIAlertView> pendingPrompt_;
};

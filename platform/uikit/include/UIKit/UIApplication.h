#pragma once
// The application object. A program may install its own (SpringBoard does);
// otherwise a plain one is made when first asked for. It ends every
// window's responder chain.
//
// UIApplicationMain (defined by the program host, KGAppHost, which every
// program links) makes the application object and its delegate by class
// name, and sends the delegate the life-cycle events in the phone's order:
//   launch:        application:didFinishLaunchingWithOptions:, applicationDidBecomeActive:
//   home:          applicationWillResignActive:, applicationDidEnterBackground:
//   launch again:  applicationWillEnterForeground:, applicationDidBecomeActive:
//   quit:          applicationWillResignActive: (when active), applicationWillTerminate:
// An address opened for the program (application:handleOpenURL:) comes after
// the launch, or after it came to the front.
#include <Foundation/NSURL.h>
#include <KGPropertyList/Plist.h>
#include <UIKit/UIResponder.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class UIApplication;
class UIWindow;

using UIApplicationState = int;
inline constexpr UIApplicationState UIApplicationStateActive = 0;
inline constexpr UIApplicationState UIApplicationStateInactive = 1;
inline constexpr UIApplicationState UIApplicationStateBackground = 2;

// Every method is optional.
class UIApplicationDelegate {
 public:
  virtual ~UIApplicationDelegate() = default;
  // application:didFinishLaunchingWithOptions:
  virtual bool application(UIApplication& application,
                           const plist::Dictionary& didFinishLaunchingWithOptions) {
    (void)application;
    (void)didFinishLaunchingWithOptions;
    return true;
  }
  // application:handleOpenURL: — false when the program has no use for it.
  virtual bool application(UIApplication& application,
                           const std::shared_ptr<NSURL>& handleOpenURL) {
    (void)application;
    (void)handleOpenURL;
    return false;
  }
  virtual void applicationDidBecomeActive(UIApplication&) {}
  virtual void applicationWillResignActive(UIApplication&) {}
  virtual void applicationDidEnterBackground(UIApplication&) {}
  virtual void applicationWillEnterForeground(UIApplication&) {}
  virtual void applicationWillTerminate(UIApplication&) {}
};

enum UIStatusBarStyle {
  UIStatusBarStyleDefault = 0,
  UIStatusBarStyleBlackTranslucent = 1,
  UIStatusBarStyleBlackOpaque = 2,
};

class UIApplication : public UIResponder {
 public:
  static std::shared_ptr<UIApplication> sharedApplication();
  // Nothing goes back to a plain application object at the next request.
  static void setSharedApplication(std::shared_ptr<UIApplication> application);

  std::shared_ptr<UIWindow> keyWindow() const;

  // Not kept alive by the application.
  std::shared_ptr<UIApplicationDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<UIApplicationDelegate>& delegate) { delegate_ = delegate; }

  // Inactive until the program host makes it active.
  UIApplicationState applicationState() const { return state_; }
  // For the program host, which moves the application between its states.
  void setApplicationState(UIApplicationState state) { state_ = state; }

  // Hands the address to the installed program that opens its scheme
  // ("http:" and "https:" the browser, "mailto:" the mail program), which
  // SpringBoard brings to the front; it does not wait for that. False, and
  // nothing happens, when no program opens it.
  bool openURL(const std::shared_ptr<NSURL>& url);
  bool canOpenURL(const std::shared_ptr<NSURL>& url) const;

  bool isStatusBarHidden() const { return statusBarHidden_; }
  // The key window's root screen takes the bar's place, or gives it back.
  void setStatusBarHidden(bool hidden);
  // The phone's grey bar by default; black lets the wallpaper show through
  // (translucent) or not (opaque).
  UIStatusBarStyle statusBarStyle() const { return statusBarStyle_; }
  void setStatusBarStyle(UIStatusBarStyle style) { statusBarStyle_ = style; }
  bool isNetworkActivityIndicatorVisible() const { return networkActivityIndicatorVisible_; }
  void setNetworkActivityIndicatorVisible(bool visible) {
    networkActivityIndicatorVisible_ = visible;
  }

 private:
  std::weak_ptr<UIApplicationDelegate> delegate_;
  UIApplicationState state_ = UIApplicationStateInactive;
  bool statusBarHidden_ = false;
  UIStatusBarStyle statusBarStyle_ = UIStatusBarStyleDefault;
  bool networkActivityIndicatorVisible_ = false;
};

namespace kg::ui {

inline constexpr const char* kBrowserIdentifier = "com.apple.mobilesafari";
inline constexpr const char* kMailIdentifier = "com.apple.mobilemail";

// The identifier of the program that opens an address's scheme, installed or
// not; nothing for any other scheme.
std::optional<std::string> applicationForURL(const NSURL& url);
// How openURL hands an address to SpringBoard: the program host sets it for
// programs, SpringBoard for itself. Without one, openURL answers false.
using URLOpener = std::function<void(const std::string& identifier, std::shared_ptr<NSURL> url)>;
void setURLOpener(URLOpener opener);

}  // namespace kg::ui

// Runs a program: makes the application object (a UIApplication when the
// principal class name is empty) and the delegate, launches, serves the
// program's control socket and runs the main run loop. Returns only when the
// program cannot start (with a non-zero status).
int UIApplicationMain(int argc, char** argv, const std::string& principalClassName,
                      const std::string& delegateClassName);

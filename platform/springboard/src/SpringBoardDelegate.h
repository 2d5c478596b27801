#pragma once
// SpringBoard's application delegate: at launch it loads the substrate's
// extensions, offers its private classes by name, loads Notification
// Center's widgets, shows the home screen and registers its verbs with the
// program host.
#include <KGDevice/RadioOwner.h>
#include <KGDevice/TorchKeeper.h>
#include <UIKit/UIApplication.h>

#include <memory>
#include <string>

#include "HomeScreen.h"
#include "LockScreen.h"
#include "Programs.h"
#include "WidgetHost.h"

namespace kg::springboard {

class SpringBoardDelegate : public NSObject, public UIApplicationDelegate {
 public:
  bool application(UIApplication& application,
                   const plist::Dictionary& didFinishLaunchingWithOptions) override;

  // Notification Center when open, else the lock screen while locked, else
  // the home screen.
  std::shared_ptr<UIWindow> screen() const;
  void openNotificationCenter();
  void closeNotificationCenter();
  // Locking closes Notification Center and puts the lock screen over
  // everything; unlocking takes it away. False when there was nothing to do.
  bool lock();
  bool unlock();
  bool isLocked() const { return locked_; }
  // Brings a program to the front (from the home screen, the switcher or
  // kgsim); refused when it cannot.
  kg::Outcome launch(const std::string& identifier);
  // Brings the program that opens the address to the front and hands it the
  // address; refused when no program opens it or it cannot start.
  kg::Outcome openURL(const std::string& address);
  // Turns the device: its state, Notification Center's widgets, every
  // program, and on a pad the home and lock screens (a phone's stay upright).
  void rotate(int orientation);

  WidgetHost& widgets() { return *widgets_; }
  Programs& programs() { return *programs_; }

 private:
  std::unique_ptr<WidgetHost> widgets_;
  std::shared_ptr<HomeScreen> home_;
  std::shared_ptr<LockScreen> lockScreen_;
  bool locked_ = false;
  std::unique_ptr<Programs> programs_;
  std::unique_ptr<kg::device::RadioOwner> radios_;
  std::unique_ptr<kg::device::TorchKeeper> torch_;
};

}  // namespace kg::springboard

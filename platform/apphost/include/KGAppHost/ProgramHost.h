#pragma once
// The host that UIApplicationMain runs every program in: the life cycle of
// the application object, and the program's control socket with the
// toolkit's verbs (tap, drag, dump, snapshot, shake, type, key, rotate) and
// the device's own (ping, lifecycle, clock). SpringBoard registers its verbs
// on the same server from its delegate.
#include <KGControl/ControlServer.h>
#include <UIKit/UIApplication.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class UIWindow;

namespace kg::app {

// The life-cycle moves in the phone's order; each moves the application's
// state and tells its delegate. A move that does not apply to the present
// state does nothing and returns false.
bool launch(UIApplication& application, const plist::Dictionary& launchOptions);
bool enterBackground(UIApplication& application);
bool enterForeground(UIApplication& application);
void terminate(UIApplication& application);
// "active", "inactive" or "background".
const char* stateName(UIApplicationState state);

class ProgramHost {
 public:
  static ProgramHost& shared();

  kg::control::ControlServer& server() { return server_; }
  // Names the control socket: the main bundle's identifier unless set.
  void setIdentifier(std::string identifier) { identifier_ = std::move(identifier); }
  std::string identifier() const;

  // The window that on-screen verbs act on: the key window unless set.
  void setScreen(std::function<std::shared_ptr<UIWindow>()> screen) { screen_ = std::move(screen); }
  std::shared_ptr<UIWindow> screen() const;
  // What turning the device does besides setting UIDevice's orientation: by
  // default the key window turns (turnScreen) and observers of
  // UIDeviceOrientationDidChangeNotification are told.
  void setRotation(std::function<void(int orientation)> rotate) { rotate_ = std::move(rotate); }
  void rotate(int orientation);

 private:
  ProgramHost();
  kg::control::ControlServer server_;
  std::string identifier_;
  std::function<std::shared_ptr<UIWindow>()> screen_;
  std::function<void(int)> rotate_;
};

// Turns a window for an orientation: the screen's bounds, its sides swapped
// in landscape.
void turnWindow(UIWindow& window, int orientation);
// Turns a window with its root view controller: when the screen in front
// refuses the orientation the window stays as it was; a window without a
// root view controller always turns.
void turnScreen(UIWindow& window, int orientation);

}  // namespace kg::app

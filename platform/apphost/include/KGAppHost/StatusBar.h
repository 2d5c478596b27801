#pragma once
// The 20-point bar at the top of the screen, as the phone drew it: signal
// bars and the carrier (the airplane in airplane mode), the Wi-Fi fan while
// the radio is on, the time in the middle (a padlock while locked), the
// battery with its percentage, the Bluetooth rune while Bluetooth is on, and
// the network activity indicator while the application shows it.
#include <UIKit/UIApplication.h>

#include <memory>
#include <string>

class UIView;
class UIWindow;

namespace kg::app {

inline constexpr double kStatusBarHeight = 20;

// What the bar shows now, from the device's profile and state and the
// overrides `kgsim status-bar` set.
struct StatusBarContents {
  bool airplane = false;
  bool signal = false;  // the signal bars: a cellular radio, not in airplane mode
  std::string carrier;  // beside the bars; empty in airplane mode
  bool wifi = false;
  bool bluetooth = false;
  bool locked = false;
  std::string time;  // "9:41 AM"
  int batteryPercent = 100;
  std::string battery;  // "80%"
};
StatusBarContents statusBarContents();

// The carrier's name, "No Service" on a phone without one, the device's own
// name ("iPod", "iPad") without a cellular radio, nothing in airplane mode.
std::string statusBarCarrier();
// The device's time of day, "9:41 AM".
std::string statusBarTime();
// "80%".
std::string statusBarBattery();

// A fresh bar as wide as the window: grey with dark writing in the default
// style, black with white writing otherwise (the wallpaper showing through a
// translucent one, as on SpringBoard's own screens).
std::shared_ptr<UIView> makeStatusBar(double width, bool networkActivity,
                                      UIStatusBarStyle style = UIStatusBarStyleDefault);
// Puts a fresh bar in the application's style on top of the window unless
// the application hides it; the caller removes it again. Nothing when hidden.
std::shared_ptr<UIView> showStatusBar(UIWindow& window);

}  // namespace kg::app

#pragma once
// The 20-point bar at the top of the screen: the carrier (or "No Service"),
// the time and the battery, and the network activity indicator while the
// application shows it.
#include <memory>
#include <string>

class UIView;
class UIWindow;

namespace kg::app {

inline constexpr double kStatusBarHeight = 20;

// The carrier's name, or "No Service" without a cellular radio or in
// airplane mode.
std::string statusBarCarrier();
// The device's time of day, "9:41 AM".
std::string statusBarTime();
// "80 %".
std::string statusBarBattery();

// A fresh bar as wide as the window.
std::shared_ptr<UIView> makeStatusBar(double width, bool networkActivity);
// Puts a fresh bar on top of the window unless the application hides it;
// the caller removes it again. Nothing when hidden.
std::shared_ptr<UIView> showStatusBar(UIWindow& window);

}  // namespace kg::app

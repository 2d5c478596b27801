/*
 * Reports the screen's size and scale from the current device profile, read afresh on each call.
 */
#include <KGDevice/Profile.h>
#include <UIKit/UIScreen.h>

std::shared_ptr<UIScreen> UIScreen::mainScreen() {
  static const auto screen = std::make_shared<UIScreen>();
  return screen;
}

CGRect UIScreen::bounds() const {
  const auto& profile = kg::device::currentProfile();
  return CGRectMake(0, 0, profile.screenWidth, profile.screenHeight);
}

// Leaves out the top 20 points: a 320 by 480 screen gives 320 by 460 at y 20.
CGRect UIScreen::applicationFrame() const {
  CGRect b = bounds();
  return CGRectMake(0, 20, b.size.width, b.size.height - 20);
}

double UIScreen::scale() const {
  return kg::device::currentProfile().screenScale;
}

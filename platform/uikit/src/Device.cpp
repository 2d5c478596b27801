/*
 * Answers for the shared device, screen and application. Device and screen hold none of the
 * profile's values: they ask for the current profile at each call, so a changed profile shows
 * through the same objects. The application lives behind a mutex and can be replaced.
 */
#include <KGDevice/Profile.h>
#include <UIKit/UIApplication.h>
#include <UIKit/UIDevice.h>
#include <UIKit/UIScreen.h>
#include <UIKit/UIWindow.h>

#include <mutex>

std::shared_ptr<UIDevice> UIDevice::currentDevice() {
  static const auto device = std::make_shared<UIDevice>();
  return device;
}

std::string UIDevice::model() const {
  return kg::device::currentProfile().modelName;
}
std::string UIDevice::systemName() const {
  return kg::device::currentProfile().systemName;
}
std::string UIDevice::systemVersion() const {
  return kg::device::currentProfile().systemVersion;
}
std::string UIDevice::uniqueIdentifier() const {
  return kg::device::currentProfile().uniqueIdentifier;
}
UIUserInterfaceIdiom UIDevice::userInterfaceIdiom() const {
  // Idiom 1 is the pad; any other number counts as a phone.
  return kg::device::currentProfile().idiom == 1 ? UIUserInterfaceIdiomPad
                                                 : UIUserInterfaceIdiomPhone;
}

void UIDevice::setOrientation(UIDeviceOrientation orientation) {
  // Values outside this range, such as face up and face down, are ignored and the former
  // orientation stays.
  if (orientation >= UIDeviceOrientationUnknown &&
      orientation <= UIDeviceOrientationLandscapeRight) {
    orientation_ = orientation;
  }
}

std::shared_ptr<UIScreen> UIScreen::mainScreen() {
  static const auto screen = std::make_shared<UIScreen>();
  return screen;
}

CGRect UIScreen::bounds() const {
  auto profile = kg::device::currentProfile();
  return CGRectMake(0, 0, profile.screenWidth, profile.screenHeight);
}

CGRect UIScreen::applicationFrame() const {
  CGRect b = bounds();
  // Leaves the top 20 points to the status bar: a 320 by 480 screen gives 320 by 460 starting at y
  // 20.
  return CGRectMake(0, 20, b.size.width, b.size.height - 20);
}

double UIScreen::scale() const {
  return kg::device::currentProfile().screenScale;
}

namespace {
std::mutex gApplicationMutex;
std::shared_ptr<UIApplication> gApplication;
}  // namespace

std::shared_ptr<UIApplication> UIApplication::sharedApplication() {
  std::lock_guard lock(gApplicationMutex);
  // Made on first request, and again after a null was set.
  if (!gApplication) gApplication = kg::plainInit<UIApplication>();
  return gApplication;
}

void UIApplication::setSharedApplication(std::shared_ptr<UIApplication> application) {
  std::lock_guard lock(gApplicationMutex);
  gApplication = std::move(application);
}

std::shared_ptr<UIWindow> UIApplication::keyWindow() const {
  return UIWindow::keyWindow();
}

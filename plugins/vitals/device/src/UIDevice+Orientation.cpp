#include <CoreFoundation/CFRunLoop.h>
#include <OrientationMath.h>
#include <VitalsDevice/UIDevice+Orientation.h>

namespace {

// The last angle measured, and the run loop that orientationAngle waits in.
float device_angle = 0;
CFRunLoopRef currentLoop = nullptr;

}  // namespace

bool UIDevice_Orientation::isLandscape() const {
  return kg::devinfo::isLandscapeOrientation(device_->orientation());
}

bool UIDevice_Orientation::isPortrait() const {
  return kg::devinfo::isPortraitOrientation(device_->orientation());
}

std::optional<std::string> UIDevice_Orientation::orientationString() const {
  return kg::devinfo::orientationText(device_->orientation());
}

float UIDevice_Orientation::orientationAngle() {
  auto accelerometer = UIAccelerometer::sharedAccelerometer();
  auto previous = accelerometer->delegate();
  accelerometer->setDelegate(sharedAs<UIDevice_Orientation>());
  currentLoop = CFRunLoopGetCurrent();
  CFRunLoopRun();
  currentLoop = nullptr;
  accelerometer->setDelegate(previous);
  return device_angle;
}

float UIDevice_Orientation::orientationAngleRelativeToOrientation(int orientation) {
  return kg::devinfo::angleRelativeToOrientation(orientationAngle(), orientation);
}

void UIDevice_Orientation::accelerometer_didAccelerate(
    const std::shared_ptr<UIAccelerometer>& /*accelerometer*/,
    const std::shared_ptr<UIAcceleration>& acceleration) {
  device_angle = kg::devinfo::angleFromSample(static_cast<float>(acceleration->x()),
                                              static_cast<float>(acceleration->y()));
  if (currentLoop) CFRunLoopStop(currentLoop);
}

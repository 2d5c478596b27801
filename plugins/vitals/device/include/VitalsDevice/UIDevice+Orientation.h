#pragma once
// UIDevice(Orientation): the orientation as flags and text, and its angle
// measured from one accelerometer sample.
#include <UIKit/UIAccelerometer.h>
#include <UIKit/UIDevice.h>

#include <memory>
#include <optional>
#include <string>

class UIDevice_Orientation : public NSObject, public UIAccelerometerDelegate {
 public:
  explicit UIDevice_Orientation(std::shared_ptr<UIDevice> device = UIDevice::currentDevice())
      : device_(std::move(device)) {}
  static std::shared_ptr<UIDevice_Orientation> current() {
    return std::make_shared<UIDevice_Orientation>();
  }

  bool isLandscape() const;
  bool isPortrait() const;
  std::optional<std::string> orientationString() const;

  // Becomes the shared accelerometer's delegate (so the object must be owned
  // by a shared_ptr, as current() makes it) and runs the current run loop
  // until the first sample has arrived, then gives the previous delegate back.
  // Only where samples are delivered: the main thread.
  float orientationAngle();
  float orientationAngleRelativeToOrientation(int orientation);

  void accelerometer_didAccelerate(const std::shared_ptr<UIAccelerometer>& accelerometer,
                                   const std::shared_ptr<UIAcceleration>& acceleration) override;

 private:
  std::shared_ptr<UIDevice> device_;
};

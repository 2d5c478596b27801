#pragma once
// The accelerometer. While it has a delegate, it hands the delegate one
// sample per update interval on the main run loop: the gravity of the
// device's orientation (portrait (0, -1, 0), upside down (0, 1, 0),
// landscape left (-1, 0, 0), landscape right (1, 0, 0)), or what
// `kgsim tilt X Y Z` set.
#include <Foundation/NSObject.h>

#include <memory>

class NSTimer;
class UIAccelerometer;

using UIAccelerationValue = double;

class UIAcceleration : public NSObject {
 public:
  UIAcceleration(double timestamp, UIAccelerationValue x, UIAccelerationValue y,
                 UIAccelerationValue z)
      : timestamp_(timestamp), x_(x), y_(y), z_(z) {}
  double timestamp() const { return timestamp_; }  // kg::now() of the sample
  UIAccelerationValue x() const { return x_; }
  UIAccelerationValue y() const { return y_; }
  UIAccelerationValue z() const { return z_; }

 private:
  double timestamp_;
  UIAccelerationValue x_, y_, z_;
};

class UIAccelerometerDelegate {
 public:
  virtual ~UIAccelerometerDelegate() = default;
  virtual void accelerometer_didAccelerate(
      const std::shared_ptr<UIAccelerometer>& /*accelerometer*/,
      const std::shared_ptr<UIAcceleration>& /*acceleration*/) {}
};

class UIAccelerometer : public NSObject {
 public:
  static std::shared_ptr<UIAccelerometer> sharedAccelerometer();

  // Seconds between samples; at least 0.01, 0.1 unless set.
  double updateInterval() const { return updateInterval_; }
  void setUpdateInterval(double seconds);
  std::weak_ptr<UIAccelerometerDelegate> delegate() const { return delegate_; }
  // Setting a delegate starts the samples (the first after one interval);
  // an empty one stops them. Call on the main thread.
  void setDelegate(std::weak_ptr<UIAccelerometerDelegate> delegate);

  // The sample the device gives now.
  static std::shared_ptr<UIAcceleration> currentAcceleration();

 private:
  void restart();
  void sample();
  double updateInterval_ = 0.1;
  std::weak_ptr<UIAccelerometerDelegate> delegate_;
  std::shared_ptr<NSTimer> timer_;
};

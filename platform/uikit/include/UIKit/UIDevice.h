#pragma once
// The device the program runs on, as the device's profile describes it.
// Every query reads the profile anew; the orientation is kept in the process
// and set by the simulator when it rotates the device.
#include <Foundation/NSObject.h>

#include <memory>
#include <string>

using UIUserInterfaceIdiom = int;
inline constexpr UIUserInterfaceIdiom UIUserInterfaceIdiomPhone = 0;
inline constexpr UIUserInterfaceIdiom UIUserInterfaceIdiomPad = 1;

using UIDeviceOrientation = int;
inline constexpr UIDeviceOrientation UIDeviceOrientationUnknown = 0;
inline constexpr UIDeviceOrientation UIDeviceOrientationPortrait = 1;
inline constexpr UIDeviceOrientation UIDeviceOrientationPortraitUpsideDown = 2;
inline constexpr UIDeviceOrientation UIDeviceOrientationLandscapeLeft = 3;
inline constexpr UIDeviceOrientation UIDeviceOrientationLandscapeRight = 4;

class UIDevice : public NSObject {
 public:
  static std::shared_ptr<UIDevice> currentDevice();

  // "iPhone", "iPod touch" or "iPad".
  std::string model() const;
  std::string localizedModel() const { return model(); }
  std::string systemName() const;
  std::string systemVersion() const;
  std::string uniqueIdentifier() const;
  UIUserInterfaceIdiom userInterfaceIdiom() const;

  // 1 to 4; portrait (1) until set.
  UIDeviceOrientation orientation() const { return orientation_; }
  // Values outside 0 to 4 are ignored.
  void setOrientation(UIDeviceOrientation orientation);

 private:
  UIDeviceOrientation orientation_ = UIDeviceOrientationPortrait;
};

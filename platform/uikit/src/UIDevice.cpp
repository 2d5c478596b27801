/*
 * Describes the device from the current kg::device profile, which is asked again at each call,
 * while the orientation is held in the one shared UIDevice object.
 */
#include <KGDevice/Profile.h>
#include <UIKit/UIDevice.h>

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
  // An idiom other than 1 counts as a phone.
  return kg::device::currentProfile().idiom == 1 ? UIUserInterfaceIdiomPad
                                                 : UIUserInterfaceIdiomPhone;
}

void UIDevice::setOrientation(UIDeviceOrientation orientation) {
  // A value outside this range is ignored and the previous orientation stays.
  if (orientation >= UIDeviceOrientationUnknown &&
      orientation <= UIDeviceOrientationLandscapeRight) {
    orientation_ = orientation;
  }
}

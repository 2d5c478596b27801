#pragma once
// Classification of model identifiers ("iPhone3,1", "iPad2,2", "x86_64"):
// platform types with their display names and board codes, marketing names,
// and the two yes-or-no questions the button plugins ask.
#include <string>
#include <string_view>

namespace kg::devinfo {

// Platform types 0 to 21; 1 and 17 are named but never classified.
enum PlatformType : int {
  UIDeviceUnknown = 0,
  UIDeviceiPhoneSimulator = 1,
  UIDeviceiPhoneSimulatoriPhone = 2,
  UIDeviceiPhoneSimulatoriPad = 3,
  UIDevice1GiPhone = 4,
  UIDevice3GiPhone = 5,
  UIDevice3GSiPhone = 6,
  UIDevice4iPhone = 7,
  UIDevice5iPhone = 8,
  UIDevice1GiPod = 9,
  UIDevice2GiPod = 10,
  UIDevice3GiPod = 11,
  UIDevice4GiPod = 12,
  UIDevice1GiPad = 13,
  UIDevice2GiPad = 14,
  UIDevice3GiPad = 15,
  UIDeviceAppleTV2 = 16,
  UIDeviceUnknownAppleTV = 17,
  UIDeviceUnknowniPhone = 18,
  UIDeviceUnknowniPod = 19,
  UIDeviceUnknowniPad = 20,
  UIDeviceIFPGA = 21,
};

// The first matching rule wins; simulators ("...86", "x86_64") are told apart
// by the main screen's width, below 768 points being a phone.
int platformTypeFor(std::string_view modelIdentifier, double mainScreenWidth);
// A type outside 0-21 is named as type 0 ("Unknown iOS device").
std::string platformStringFor(int platformType);
// Type 0 is "Unkown", as the board table has always spelled it; 21 and any
// type outside the table are "Unknown".
std::string platformCodeFor(int platformType);

// The marketing name by exact match; "Unknown" for any other identifier.
std::string deviceInfoFor(std::string_view modelIdentifier);
// No for identifiers beginning "iPad1", "iPad2,1", "iPod1", "iPad2", "iPad3"
// or "iPad4"; yes for every other, iPhones and later iPod touches alike.
bool hasCellularFor(std::string_view modelIdentifier);
// Yes for the models with the LED flash that the torch needs.
bool isiPhone4For(std::string_view modelIdentifier);

}  // namespace kg::devinfo

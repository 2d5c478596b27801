#include "ModelTables.h"

#include <array>
#include <utility>

namespace kg::devinfo {

namespace {

struct PlatformNames {
  const char* name;
  const char* code;
};

constexpr std::array<PlatformNames, 22> kPlatformNames = {{
    {"Unknown iOS device", "Unkown"},
    {"iPhone Simulator", "Unknown, iPhone Simulator"},
    {"iPhone Simulator", "Unknown, iPhone Simulator"},
    {"iPad Simulator", "Unknown, iPad Simulator"},
    {"iPhone 1G", "N68AP"},
    {"iPhone 3G", "N82AP"},
    {"iPhone 3GS", "N88AP"},
    {"iPhone 4", "N90AP, N92AP"},
    {"iPhone 5", "N94AP"},
    {"iPod touch 1G", "N45AP"},
    {"iPod touch 2G", "N72AP"},
    {"iPod touch 3G", "N18AP"},
    {"iPod touch 4G", "N81AP"},
    {"iPad 1G", "K48AP"},
    {"iPad 2G", "K93AP, K94AP, K95AP"},
    {"iPad 3G", "Unknown, iPad 3"},
    {"Apple TV 2G", "K66AP"},
    {"Unknown Apple TV", "Unknown, AppleTV"},
    {"Unknown iPhone", "Unknown, iPhone"},
    {"Unknown iPod", "Unknown, iPod"},
    {"Unknown iPad", "Unknown, iPad"},
    {"iFPGA", "Unknown"},
}};

// Prefix rules in the order they are tried, after the exact matches.
constexpr std::array<std::pair<const char*, int>, 14> kPrefixRules = {{
    {"iPhone2", UIDevice3GSiPhone},
    {"iPhone3", UIDevice4iPhone},
    {"iPhone4", UIDevice5iPhone},
    {"iPod1", UIDevice1GiPod},
    {"iPod2", UIDevice2GiPod},
    {"iPod3", UIDevice3GiPod},
    {"iPod4", UIDevice4GiPod},
    {"iPad1", UIDevice1GiPad},
    {"iPad2", UIDevice2GiPad},
    {"iPad3", UIDevice3GiPad},
    {"AppleTV2", UIDeviceAppleTV2},
    {"iPhone", UIDeviceUnknowniPhone},
    {"iPod", UIDeviceUnknowniPod},
    {"iPad", UIDeviceUnknowniPad},
}};

constexpr std::array<std::pair<const char*, const char*>, 16> kMarketingNames = {{
    {"iPhone1,1", "Original iPhone"},
    {"iPhone1,2", "iPhone 3G"},
    {"iPhone2,1", "iPhone 3G[S]"},
    {"iPhone3,1", "iPhone 4 (GSM)"},
    {"iPhone3,3", "iPhone 4 (CDMA)"},
    {"iPhone4,1", "iPhone 4S"},
    {"iPhone5,1", "iPhone 5"},
    {"iPod1,1", "iPod touch 1st Gen"},
    {"iPod2,1", "iPod touch 2nd Gen"},
    {"iPod3,1", "iPod touch 3rd Gen"},
    {"iPod4,1", "iPod touch 4th Gen"},
    {"iPad1,1", "iPad"},
    {"iPad2,1", "iPad 2 (WiFi)"},
    {"iPad2,2", "iPad 2 (GSM)"},
    {"iPad2,3", "iPad 2 (CDMA)"},
    {"i386", "Simulator"},
}};

constexpr std::array<const char*, 6> kWithoutCellular = {"iPad1", "iPad2,1", "iPod1",
                                                         "iPad2", "iPad3",   "iPad4"};

constexpr std::array<const char*, 4> kWithFlash = {"iPhone3,1", "iPhone3,2", "iPhone3,3",
                                                   "iPhone4,1"};

bool isSimulator(std::string_view identifier) {
  return identifier.ends_with("86") || identifier == "x86_64";
}

}  // namespace

int platformTypeFor(std::string_view identifier, double mainScreenWidth) {
  if (identifier == "iFPGA") return UIDeviceIFPGA;
  if (identifier == "iPhone1,1") return UIDevice1GiPhone;
  if (identifier == "iPhone1,2") return UIDevice3GiPhone;
  for (const auto& [prefix, type] : kPrefixRules) {
    if (identifier.starts_with(prefix)) return type;
  }
  if (isSimulator(identifier)) {
    return mainScreenWidth < 768 ? UIDeviceiPhoneSimulatoriPhone : UIDeviceiPhoneSimulatoriPad;
  }
  return UIDeviceUnknown;
}

std::string platformStringFor(int type) {
  if (type < 0 || type >= static_cast<int>(kPlatformNames.size())) return kPlatformNames[0].name;
  return kPlatformNames[type].name;
}

std::string platformCodeFor(int type) {
  if (type < 0 || type >= static_cast<int>(kPlatformNames.size())) return "Unknown";
  return kPlatformNames[type].code;
}

std::string deviceInfoFor(std::string_view identifier) {
  for (const auto& [model, name] : kMarketingNames) {
    if (identifier == model) return name;
  }
  return "Unknown";
}

bool hasCellularFor(std::string_view identifier) {
  for (const char* prefix : kWithoutCellular) {
    if (identifier.starts_with(prefix)) return false;
  }
  return true;
}

bool isiPhone4For(std::string_view identifier) {
  for (const char* model : kWithFlash) {
    if (identifier == model) return true;
  }
  return false;
}

}  // namespace kg::devinfo

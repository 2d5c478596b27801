#pragma once
// SpringBoardServices, exported by name and resolved at run time:
// SBSSpringBoardServerPort from the UIKit library (kUIKitLibraryPath),
// SBSetAirplaneModeEnabled from kSpringBoardServicesPath. Airplane mode is
// switched through the device's radio owner, like the Settings switch.
#include <cstdint>

inline constexpr const char* kUIKitLibraryPath = "/System/Library/Frameworks/UIKit.framework/UIKit";
inline constexpr const char* kSpringBoardServicesPath =
    "/System/Library/PrivateFrameworks/SpringBoardServices.framework/SpringBoardServices";

using SBSSpringBoardServerPortFunction = std::uint32_t();
using SBSetAirplaneModeEnabledFunction = void(std::uint32_t port, bool enabled);

extern "C" {
// SpringBoard's server port; 0 while SpringBoard is not running.
std::uint32_t SBSSpringBoardServerPort();
// Does nothing for port 0.
void SBSetAirplaneModeEnabled(std::uint32_t port, bool enabled);
}

#pragma once
// What the assistant writes on a fresh device.
#include <KGPropertyList/Plist.h>

namespace kg::shared {

// The theme that ships, and the one a plugin falls back to.
inline constexpr const char* kDefaultThemeName = "Default";
inline constexpr const char* kDefaultCameraApp = "Camera (Default)";
inline constexpr const char* kDefaultCameraBundle = "com.apple.camera";
// 30°15′N 97°45′W, with the degree sign and the prime.
inline constexpr const char* kDefaultLocation = "30\u00B015\u2032N 97\u00B045\u2032W";
inline constexpr const char* kDefaultLocationSpeed = "0 MPH";

// The twelve keys of the main settings file that have a default.
plist::Dictionary defaultMainSettings();
// One entry: "Bundle" = "com.apple.camera", "App" = "Camera (Default)".
plist::Array defaultCameraBundleList();

}  // namespace kg::shared

#pragma once
// The Camera's pictures, drawn by its art generator into its bundle.
namespace camera {

// What the viewfinder shows: a scene drawn for each screen.
inline constexpr const char* kViewfinder = "/Applications/Camera.app/Viewfinder.png";
inline constexpr const char* kPadViewfinder = "/Applications/Camera.app/Viewfinder~ipad.png";
inline constexpr const char* kShutter = "/Applications/Camera.app/Shutter.png";
inline constexpr const char* kPhotoMode = "/Applications/Camera.app/ModePhoto.png";
inline constexpr const char* kVideoMode = "/Applications/Camera.app/ModeVideo.png";

// The bar along the bottom, and the pictures' sizes in points.
inline constexpr double kBarHeight = 54;
inline constexpr double kShutterWidth = 100, kShutterHeight = 40;
inline constexpr double kModeGlyph = 16;

}  // namespace camera

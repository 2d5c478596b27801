#pragma once
// SpringBoard's own pictures, which the art generator draws into its bundle.
namespace kg::springboard {

inline constexpr const char* kPhoneWallpaper =
    "/System/Library/CoreServices/SpringBoard.app/Wallpaper.png";
// Square, so that it fills the screen in both orientations.
inline constexpr const char* kPadWallpaper =
    "/System/Library/CoreServices/SpringBoard.app/Wallpaper~ipad.png";
// Notification Center's background, repeated across it.
inline constexpr const char* kLinen = "/System/Library/CoreServices/SpringBoard.app/Linen.png";
// The tab at Notification Center's bottom edge that a finger pushes it up by.
inline constexpr const char* kGrabber = "/System/Library/CoreServices/SpringBoard.app/Grabber.png";
inline constexpr double kGrabberWidth = 40, kGrabberHeight = 14;

}  // namespace kg::springboard

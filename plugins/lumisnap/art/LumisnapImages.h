#pragma once
// The Lumisnap page's pictures in its theme folder.
namespace kg::lumisnap {

inline constexpr const char* kLumisnapThemeFolder = "Lumisnap";

inline constexpr const char* kTorchImage = "button_flash.png";
// The camera button's, by the camera mode: photo for 0, video otherwise.
inline constexpr const char* kPhotoImage = "button_photo.png";
inline constexpr const char* kVideoImage = "button_video.png";

}  // namespace kg::lumisnap

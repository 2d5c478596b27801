#pragma once
// Device orientations as texts, and angles from accelerometer samples.
#include <optional>
#include <string>

namespace kg::devinfo {

// 0 "Unknown" to 6 "Face Down"; nothing for any other value.
std::optional<std::string> orientationText(int orientation);
bool isLandscapeOrientation(int orientation);  // 3 or 4
bool isPortraitOrientation(int orientation);   // 1 or 2

// π/2 − atan2(−y, x) in radians, for a sample's x and y components.
float angleFromSample(float x, float y);
// The angle measured from the orientation's own upright (π for 2, −π/2 for 3,
// +π/2 for 4, 0 otherwise): the remainder by 2π, with the dividend's sign,
// less 2π when above π.
float angleRelativeToOrientation(float angle, int orientation);

}  // namespace kg::devinfo

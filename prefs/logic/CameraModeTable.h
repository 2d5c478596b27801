#pragma once
// The camera mode screen as a table: "Photo" (0) and "Video" (1), the
// stored kKestrelgateCameraMode checked.
#include <KGPropertyList/Plist.h>

#include <string>

namespace kg::prefs {

inline constexpr int kCameraModeRowCount = 2;
inline constexpr const char* kCameraModeFooter = "Camera Mode only works with the Default Camera.";

// "Photo" or "Video"; empty past the two rows.
std::string cameraModeTitle(int row);
// The row whose index equals the stored mode read as an integer.
bool cameraModeChecked(const plist::Dictionary& settings, int row);
// The screen writes 0 when the key is absent.
bool cameraModeNeedsDefault(const plist::Dictionary& settings);

}  // namespace kg::prefs

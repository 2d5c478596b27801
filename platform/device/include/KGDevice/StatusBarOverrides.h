#pragma once
// What `kgsim status-bar` fixes for stable pictures: the time, the battery
// level and the carrier the status bar shows instead of the device's own.
// Kept in a file of the device, so that every process's bar reads them.
#include <optional>
#include <string>

namespace kg::device {

inline constexpr const char* kStatusBarOverridesPath = "/private/var/db/kgsim/statusbar.plist";

struct StatusBarOverrides {
  std::optional<std::string> time;     // as shown, "9:41 AM"
  std::optional<int> batteryPercent;   // 0 to 100
  std::optional<std::string> carrier;  // as shown
  bool empty() const { return !time && !batteryPercent && !carrier; }
};

// None when the file is missing or unreadable.
StatusBarOverrides statusBarOverrides();
// Replaces the file; clearing removes it. False when it could not be written.
bool writeStatusBarOverrides(const StatusBarOverrides& overrides);
bool clearStatusBarOverrides();

}  // namespace kg::device

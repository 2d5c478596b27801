#pragma once
// The settings a button plugin reads, each loaded afresh from the main
// settings file at the moment it is needed and never kept.
#include <cstdint>
#include <optional>
#include <string>

namespace kg::plugin {

std::optional<std::string> currentThemeSetting();
// Absent reads as false: the action runs at once.
bool confirmationDialogSetting();
std::int64_t cameraModeSetting();
std::optional<std::string> cameraAppSetting();
// The bundle identifier of the chosen camera application; "com.apple.camera" when absent.
std::string cameraBundleSetting();

}  // namespace kg::plugin

#pragma once
// The settings a button plugin reads, each loaded afresh from the main
// settings file at the moment it is needed and never kept. An operation that
// needs several keys (a page's set-up) reads the file once and takes each
// key from that reading.
#include <KGPropertyList/Plist.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace kg::plugin {

// The main settings file as it is now; empty when missing or unreadable.
std::shared_ptr<const plist::Dictionary> readPluginSettings();

std::optional<std::string> currentThemeSetting();
std::optional<std::string> currentThemeSetting(const plist::Dictionary& settings);
// Absent reads as false: the action runs at once.
bool confirmationDialogSetting();
std::int64_t cameraModeSetting();
std::int64_t cameraModeSetting(const plist::Dictionary& settings);
std::optional<std::string> cameraAppSetting();
// The bundle identifier of the chosen camera application; "com.apple.camera" when absent.
std::string cameraBundleSetting();

}  // namespace kg::plugin

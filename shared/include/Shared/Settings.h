#pragma once
// Reading and writing the shared settings files. Every call reads the file
// afresh: a missing or unreadable file is empty, an absent key false, 0 or no
// text. Writes replace the whole file atomically (XML) and report only success.
#include <KGPropertyList/Plist.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kg::shared {

// Values of the main settings file.
bool settingBool(const char* key);
std::int64_t settingInteger(const char* key);
std::optional<std::string> settingString(const char* key);
// Reads the main settings file, sets (or replaces) one key and writes it back,
// under the file's lock (see plist::updateFile).
bool setSetting(const char* key, plist::Value value);
// Reads the main settings file (empty when unreadable), lets `change` modify
// it and writes it back, all under the file's lock.
bool updateMainSettings(const std::function<void(plist::Dictionary&)>& change);
// As updateMainSettings for a file that is there already: the settings
// program never creates it (the assistant does), so when it is missing or
// unreadable `change` is not called and nothing is written (false).
bool updateExistingMainSettings(const std::function<void(plist::Dictionary&)>& change);

// `format`, when given, receives the form the file was read in.
plist::Dictionary readMainSettings(plist::Format* format = nullptr);
// As readMainSettings, for looking keys up: the reading is shared, not copied,
// while the file stays unchanged.
std::shared_ptr<const plist::Dictionary> sharedMainSettings(plist::Format* format = nullptr);
bool writeMainSettings(const plist::Dictionary& settings);

plist::Array readEnabledList();
bool writeEnabledList(const plist::Array& names);
plist::Array readDisabledList();
bool writeDisabledList(const plist::Array& names);
plist::Dictionary readOrderTable();
std::shared_ptr<const plist::Dictionary> sharedOrderTable();
bool writeOrderTable(const plist::Dictionary& table);
plist::Array readCameraBundleList();
bool writeCameraBundleList(const plist::Array& entries);

// The string elements of the enabled list, in order; other elements are skipped.
std::vector<std::string> enabledPluginNames();

}  // namespace kg::shared

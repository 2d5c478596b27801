#pragma once
// Conditions on a device that a test waits for: a log line, a file's content,
// a field of the device state. Waiting is bounded and wakes on changes of the
// files a condition names, never on a fixed sleep.
#include <KGPropertyList/Plist.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kg::testing {

class TemporaryDevice;

// Long enough for a booted device on a loaded two-core machine.
inline constexpr std::chrono::milliseconds kWaitBound{30000};

struct Condition {
  // What is waited for, in the failure message.
  std::string description;
  // The device paths whose changes can make the condition hold.
  std::vector<std::string> devicePaths;
  std::function<bool(const TemporaryDevice&)> holds;
};

// A log text (the line without its time stamp and process) seen `count` times.
Condition logLine(std::string text, std::size_t count = 1);
// A log text that contains `fragment`.
Condition logContaining(std::string fragment);
// Something exists at the device path.
Condition fileExists(std::string devicePath);
// Nothing is at the device path.
Condition fileGone(std::string devicePath);
// The file's bytes satisfy `test` (an absent file is not tested).
Condition fileContent(std::string devicePath, std::string description,
                      std::function<bool(std::string_view)> test);
// The property list at the device path satisfies `test` (absent or unreadable: not tested).
Condition plistContent(std::string devicePath, std::string description,
                       std::function<bool(const plist::Value&)> test);
// A field of the device state file ("Locked", "PoweredOn", ...) equals `value`.
Condition stateField(std::string key, plist::Value value);
// Every one of the conditions.
Condition allOf(std::vector<Condition> conditions);

}  // namespace kg::testing

/*
 * Stores preferences as one property list per domain. Reads load the file anew and lay over it the
 * changes not yet written; setters record a change and try to write at once. A failed write leaves
 * the change in memory, so it stays visible to reads and is tried again later.
 */
#include <Foundation/NSBundle.h>
#include <Foundation/NSFileManager.h>
#include <Foundation/NSLog.h>
#include <Foundation/NSUserDefaults.h>
#include <KGDeviceFiles/PlistFile.h>
#include <errno.h>

#include <map>
#include <memory>

namespace {
constexpr const char* kPreferencesFolder = "/private/var/mobile/Library/Preferences";
}

NSUserDefaults& NSUserDefaults::standardUserDefaults() {
  std::string domain = NSBundle::mainBundle()->bundleIdentifier();
  // A program without a bundle identifier stores its settings under its executable's name.
  if (domain.empty()) domain = program_invocation_short_name;
  static std::mutex mutex;
  static auto* byDomain = new std::map<std::string, std::unique_ptr<NSUserDefaults>>;
  std::lock_guard lock(mutex);
  // Looked up on each call, so a different main bundle gets its own instance. Instances are never
  // destroyed, so returned references stay valid.
  auto& defaults = (*byDomain)[domain];
  if (!defaults) defaults = std::make_unique<NSUserDefaults>(domain);
  return *defaults;
}

NSUserDefaults::NSUserDefaults(std::string domain) : domain_(std::move(domain)) {}

std::string NSUserDefaults::devicePath() const {
  return std::string(kPreferencesFolder) + "/" + domain_ + ".plist";
}

// Callers must hold mutex_, as this walks unwritten_.
plist::Dictionary NSUserDefaults::current() const {
  plist::Dictionary values = plist::readDictionary(devicePath());
  for (auto& [key, value] : unwritten_) {
    // An entry without a value records a removal, which must hide the key still present in the
    // file.
    if (value) {
      values[key] = *value;
    } else {
      values.erase(key);
    }
  }
  return values;
}

std::optional<plist::Value> NSUserDefaults::objectForKey(std::string_view key) const {
  std::lock_guard lock(mutex_);
  auto values = current();
  auto it = values.find(key);
  if (it == values.end()) return std::nullopt;
  return it->second;
}

std::optional<std::string> NSUserDefaults::stringForKey(std::string_view key) const {
  auto value = objectForKey(key);
  // A value of another type counts as missing and is not converted to text.
  if (!value || !value->isString()) return std::nullopt;
  return *value->asString();
}

bool NSUserDefaults::boolForKey(std::string_view key) const {
  auto value = objectForKey(key);
  return value && value->boolValue();
}

std::int64_t NSUserDefaults::integerForKey(std::string_view key) const {
  auto value = objectForKey(key);
  // A missing key reads as 0, just like a stored 0; objectForKey tells them apart.
  return value ? value->intValue() : 0;
}

void NSUserDefaults::setObject(plist::Value value, std::string_view key) {
  change(key, std::move(value));
}

void NSUserDefaults::removeObjectForKey(std::string_view key) {
  change(key, std::nullopt);
}

void NSUserDefaults::change(std::string_view key, std::optional<plist::Value> value) {
  std::lock_guard lock(mutex_);
  // A later change to the same key replaces the earlier one, so the last set or removal wins.
  unwritten_[std::string(key)] = std::move(value);
  writeUnwritten();
}

bool NSUserDefaults::synchronize() {
  std::lock_guard lock(mutex_);
  return writeUnwritten();
}

bool NSUserDefaults::writeUnwritten() {
  if (unwritten_.empty()) return true;
  NSFileManager::defaultManager().createDirectoryAtPath(kPreferencesFolder, true, nullptr);
  // Merges into the file as it is now rather than an old copy, so keys that others have written
  // since are kept.
  if (!plist::writeFile(devicePath(), plist::Value(current()))) {
    NSLog("Cannot write the user defaults %@", devicePath());
    return false;
  }
  // Reached only after a successful write; clearing earlier would lose the changes when writing
  // fails.
  unwritten_.clear();
  return true;
}

#include <KGDeviceFiles/PlistFile.h>
#include <Shared/Paths.h>
#include <Shared/Settings.h>

namespace kg::shared {

namespace {

bool writeXml(const char* path, const plist::Value& value) {
  return plist::writeFile(path, value, plist::Format::XML);
}

}  // namespace

plist::Dictionary readMainSettings(plist::Format* format) {
  return plist::readDictionary(kMainSettingsPath, format);
}

std::shared_ptr<const plist::Dictionary> sharedMainSettings(plist::Format* format) {
  return plist::readSharedDictionary(kMainSettingsPath, format);
}

bool writeMainSettings(const plist::Dictionary& settings) {
  return writeXml(kMainSettingsPath, plist::Value(settings));
}

bool settingBool(const char* key) {
  return plist::boolForKey(*sharedMainSettings(), key);
}

std::int64_t settingInteger(const char* key) {
  return plist::integerForKey(*sharedMainSettings(), key);
}

std::optional<std::string> settingString(const char* key) {
  return plist::stringForKey(*sharedMainSettings(), key);
}

bool updateMainSettings(const std::function<void(plist::Dictionary&)>& change) {
  return plist::updateFile(kMainSettingsPath, [&](std::optional<plist::Value>& file) {
    plist::Dictionary* read = file ? file->asDictionary() : nullptr;
    plist::Dictionary settings = read ? std::move(*read) : plist::Dictionary{};
    change(settings);
    file = plist::Value(std::move(settings));
    return true;
  });
}

bool updateExistingMainSettings(const std::function<void(plist::Dictionary&)>& change) {
  bool changed = false;
  bool saved = plist::updateFile(kMainSettingsPath, [&](std::optional<plist::Value>& file) {
    plist::Dictionary* settings = file ? file->asDictionary() : nullptr;
    if (!settings) return false;
    change(*settings);
    changed = true;
    return true;
  });
  return changed && saved;
}

bool setSetting(const char* key, plist::Value value) {
  return updateMainSettings(
      [&](plist::Dictionary& settings) { settings.insert_or_assign(key, std::move(value)); });
}

plist::Array readEnabledList() {
  return plist::readArray(kEnabledListPath);
}

bool writeEnabledList(const plist::Array& names) {
  return writeXml(kEnabledListPath, plist::Value(names));
}

plist::Array readDisabledList() {
  return plist::readArray(kDisabledListPath);
}

bool writeDisabledList(const plist::Array& names) {
  return writeXml(kDisabledListPath, plist::Value(names));
}

plist::Dictionary readOrderTable() {
  return plist::readDictionary(kOrderTablePath);
}

std::shared_ptr<const plist::Dictionary> sharedOrderTable() {
  return plist::readSharedDictionary(kOrderTablePath);
}

bool writeOrderTable(const plist::Dictionary& table) {
  return writeXml(kOrderTablePath, plist::Value(table));
}

plist::Array readCameraBundleList() {
  return plist::readArray(kCameraBundleListPath);
}

bool writeCameraBundleList(const plist::Array& entries) {
  return writeXml(kCameraBundleListPath, plist::Value(entries));
}

std::vector<std::string> enabledPluginNames() {
  std::vector<std::string> names;
  for (const auto& element : readEnabledList()) {
    if (const auto* name = element.asString()) names.push_back(*name);
  }
  return names;
}

}  // namespace kg::shared

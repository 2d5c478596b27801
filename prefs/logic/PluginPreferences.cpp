#include "logic/PluginPreferences.h"

#include <Foundation/NSFileManager.h>
#include <Foundation/NSLog.h>
#include <KGDeviceFiles/PlistFile.h>
#include <Shared/Paths.h>
#include <Shared/PluginNames.h>

namespace kg::prefs {

std::string pluginPreferencesFolder() {
  return NSStringWithFormat(kg::shared::kPrefsPluginsFolderFormat, kg::shared::kSupportFolder);
}

std::vector<std::string> pluginsWithSettings() {
  auto& files = NSFileManager::defaultManager();
  const std::string folder = pluginPreferencesFolder();
  std::vector<std::string> names;
  for (const auto& entry : files.contentsOfDirectoryAtPath(folder)) {
    if (!files.fileExistsAtPath(NSStringWithFormat("%@/%@/settings.plist", folder, entry))) {
      continue;
    }
    NSLog(" - - has Settings.plist");
    names.push_back(kg::shared::pluginNameFromEntry(entry));
  }
  return names;
}

bool isPluginName(std::string_view name) {
  return !name.empty() && name.find('/') == std::string_view::npos;
}

std::optional<std::string> pluginBundlePath(std::string_view name) {
  if (!isPluginName(name)) return std::nullopt;
  return NSStringWithFormat("%@/%@.bundle", pluginPreferencesFolder(), name);
}

std::optional<std::string> pluginSettingsPath(std::string_view name) {
  auto bundle = pluginBundlePath(name);
  return bundle ? std::optional(*bundle + "/settings.plist") : std::nullopt;
}

std::optional<std::string> pluginIconPath(std::string_view name) {
  auto bundle = pluginBundlePath(name);
  return bundle ? std::optional(*bundle + "/icon.png") : std::nullopt;
}

ValuesFile openValuesFile(const plist::Dictionary& description) {
  ValuesFile file;
  file.path = plist::stringForKey(description, "defaultsPath").value_or("");
  if (file.path.empty()) return file;
  if (!NSFileManager::defaultManager().fileExistsAtPath(file.path)) {
    plist::writeFile(file.path, plist::Dictionary{});
  }
  auto content = plist::readFile(file.path);
  if (content && content->isDictionary()) {
    file.settings = *content->asDictionary();
    file.writable = true;
  }
  return file;
}

std::optional<plist::Value> rowValue(const plist::Dictionary& settings, std::string_view key,
                                     const plist::Value* fallback, bool negate) {
  const plist::Value* stored = key.empty() ? nullptr : plist::valueForKey(settings, key);
  if (!stored) return fallback ? std::optional(*fallback) : std::nullopt;
  if (negate) return plist::Value(!stored->boolValue());
  return *stored;
}

std::optional<plist::Value> storedRowValue(const std::optional<plist::Value>& shown, bool negate) {
  if (shown && negate) return plist::Value(!shown->boolValue());
  return shown;
}

bool storeRowValue(ValuesFile& file, std::string_view key,
                   const std::optional<plist::Value>& value) {
  if (!file.writable || key.empty()) return false;
  std::optional<plist::Dictionary> written;
  const bool ok = plist::updateFile(file.path, [&](std::optional<plist::Value>& content) {
    // Another writer may have removed or replaced the file since the page opened.
    if (!content) content = plist::Dictionary{};
    auto* settings = content->asDictionary();
    if (!settings) return false;
    if (value) {
      settings->insert_or_assign(std::string(key), *value);
    } else if (auto found = settings->find(key); found != settings->end()) {
      settings->erase(found);
    }
    written = *settings;
    return true;
  });
  if (!ok || !written) return false;
  file.settings = std::move(*written);
  return true;
}

}  // namespace kg::prefs

#pragma once
// The plugin preferences screens apart from their views: which plugins carry
// a settings description, where a plugin's files are, and how its rows read
// and store values in the plugin's own values file.
#include <KGPropertyList/Plist.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kg::prefs {

// "/Library/Application Support/Kestrelgate Pro/Plugins", without the "/".
std::string pluginPreferencesFolder();
// The names of the Plugins folder's entries that hold a "settings.plist",
// in the listing's order, each without any ".bundle"; every entry is
// tested, whatever its extension, and each found logs " - - has Settings.plist".
std::vector<std::string> pluginsWithSettings();

// A name that stays inside the Plugins folder once ".bundle" is added: not
// empty, without "/". The name reaches the page through the program's user
// defaults, which anything on the device may write.
bool isPluginName(std::string_view name);
// "<Plugins folder>/<name>.bundle" and the files in it; nothing for a name
// that is no plugin name.
std::optional<std::string> pluginBundlePath(std::string_view name);
std::optional<std::string> pluginSettingsPath(std::string_view name);
std::optional<std::string> pluginIconPath(std::string_view name);

// The values file a plugin's page works on.
struct ValuesFile {
  // From "defaultsPath"; empty when the description names none.
  std::string path;
  // Its content when the page opened, empty when unreadable.
  plist::Dictionary settings;
  // False without a path, or when the file holds no dictionary: the rows
  // then show their defaults and store nothing.
  bool writable = false;
};
// Reads the description's "defaultsPath", creates that file as an empty
// dictionary when there is none, and reads it.
ValuesFile openValuesFile(const plist::Dictionary& description);

// What a row shows: the entry under `key` (its opposite as a boolean when
// `negate`), else `fallback` unchanged.
std::optional<plist::Value> rowValue(const plist::Dictionary& settings, std::string_view key,
                                     const plist::Value* fallback, bool negate);
// What a row stores when set to `shown`.
std::optional<plist::Value> storedRowValue(const std::optional<plist::Value>& shown, bool negate);
// Sets (or, for nothing, removes) one key: the file is read again, changed
// and rewritten whole, so that what the plugin wrote since the page opened
// stays; `file.settings` then holds what was written. False when nothing
// was written.
bool storeRowValue(ValuesFile& file, std::string_view key,
                   const std::optional<plist::Value>& value);

}  // namespace kg::prefs

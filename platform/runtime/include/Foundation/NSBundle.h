#pragma once
// Bundles: folders with an "Info.plist" and an executable (an ELF shared
// object), at device paths.
//
// Loading opens the executable once per process and never closes it, so a
// bundle's code, once loaded, stays loaded; its static initialisers register
// its classes (KG_REGISTER_CLASS). Every failure (no "Info.plist", no
// executable, one that will not load, an unknown principal class) gives
// nothing and writes the reason to the system log.
//
// The main bundle is the running program's ".app" folder. It is, in order:
// the device path given to kg::setMainBundlePath; else the device path in the
// environment variable KG_MAIN_BUNDLE; else "/Applications/<program name>.app".
// Its executable is the program itself, so loading it always succeeds.
//
// String tables are looked up in "en.lproj/<table>.strings", then
// "English.lproj/<table>.strings", then "<table>.strings" in the bundle
// folder; the main table is "Localizable". A table file is either a property
// list (XML or binary) whose root is a dictionary of strings, or the
// ".strings" text form: `"key" = "value";` entries, keys and values quoted
// with the escapes \" \\ \n \t \r \UXXXX, or bare words of letters, digits,
// '_', '.', '-'; /* */ and // comments. Unreadable entries end the text form's
// reading; the entries before them stay.
#include <Foundation/NSObject.h>
#include <KGPropertyList/Plist.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class NSBundle : public NSObject {
 public:
  // The bundle at a device path, the same object for the same folder for the
  // life of the process; nothing when the folder does not exist. A folder
  // without a readable "Info.plist" is a bundle with an empty info dictionary
  // that cannot load.
  static std::shared_ptr<NSBundle> bundleWithPath(std::string_view devicePath);
  // Never nothing, even when the folder does not exist.
  static std::shared_ptr<NSBundle> mainBundle();

  // Opens the executable named by "CFBundleExecutable" (RTLD_NOW|RTLD_LOCAL:
  // each bundle's code calls its own functions) unless already open; true
  // when the code is loaded.
  bool load();
  bool isLoaded() const;
  // Loads the code if needed, then looks up "NSPrincipalClass"; nothing when
  // either fails.
  Class principalClass();

  const plist::Dictionary& infoDictionary() const { return info_; }
  const plist::Value* objectForInfoDictionaryKey(std::string_view key) const;
  // "CFBundleIdentifier"; empty when absent.
  std::string bundleIdentifier() const;
  // Device paths.
  std::string bundlePath() const { return path_; }
  std::string resourcePath() const { return path_; }
  // Empty when "CFBundleExecutable" is absent or no plain file name (it
  // holds a "/", or is "." or "..").
  std::string executablePath() const;

  // The device path of "<name>.<type>" (just `name` when `type` is empty) in
  // the bundle folder, else in its "en.lproj" or "English.lproj" folder;
  // nothing when there is no such file.
  std::optional<std::string> pathForResource(std::string_view name, std::string_view type) const;
  // The translation of `key` in `table` ("Localizable" when empty); when
  // there is none, `value` if it is not empty, else the key itself.
  std::string localizedStringForKey(std::string_view key, std::string_view value,
                                    std::string_view table) const;

  struct Passkey;
  NSBundle(const Passkey&, std::string devicePath, plist::Dictionary info, bool isMain);

 private:
  const std::string path_;
  const plist::Dictionary info_;
  const bool isMain_;
};

// Main bundle string table lookups with an empty default.
std::string NSLocalizedString(std::string_view key);
std::string NSLocalizedStringFromTable(std::string_view key, std::string_view table);

namespace kg {
// Says which ".app" folder (a device path) the running program is.
void setMainBundlePath(std::string_view devicePath);
// Reads a string table file's content (either form); empty when unreadable.
plist::Dictionary parseStringTable(std::string_view bytes);
}  // namespace kg

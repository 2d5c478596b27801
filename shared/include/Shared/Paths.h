#pragma once
// Device paths of the files and folders that every deliverable shares.
#include <string>
#include <string_view>

namespace kg::shared {

inline constexpr const char* kMainSettingsPath =
    "/private/var/mobile/Library/Preferences/com.thornbeck.kestrelgate.plist";
inline constexpr const char* kEnabledListPath =
    "/private/var/mobile/Library/Preferences/com.thornbeck.kestrelgatepro.plugins.enabled.plist";
inline constexpr const char* kDisabledListPath =
    "/private/var/mobile/Library/Preferences/com.thornbeck.kestrelgatepro.plugins.disabled.plist";
inline constexpr const char* kOrderTablePath =
    "/private/var/mobile/Library/Preferences/com.thornbeck.kestrelgatepro.plugins.plist";
inline constexpr const char* kCameraBundleListPath =
    "/private/var/mobile/Library/Preferences/com.thornbeck.lumisnap.plist";
inline constexpr const char* kVitalsSettingsPath =
    "/private/var/mobile/Library/Thornbeck/Kestrelgate/com.thornbeck.kestrelgate.plist";
inline constexpr const char* kSupportFolder = "/Library/Application Support/Kestrelgate Pro";
inline constexpr const char* kPrefsInfoPlistPath = "/Applications/KestrelgatePrefs.app/Info.plist";
// The key of the settings app's Info.plist that the assistant copies into kProVersion.
inline constexpr const char* kPrefsVersionKey = "CFBundleVersion";

// Formats filled with the support folder (or, for the bundle path, the Plugins
// folder and a plugin name). The settings app drops the trailing "/".
inline constexpr const char* kPluginsFolderFormat = "%@/Plugins/";
inline constexpr const char* kThemesFolderFormat = "%@/Themes/";
inline constexpr const char* kPrefsPluginsFolderFormat = "%@/Plugins";
inline constexpr const char* kPrefsThemesFolderFormat = "%@/Themes";
inline constexpr const char* kBundlePathFormat = "%@%@.bundle";

// "/Library/Application Support/Kestrelgate Pro/Plugins/", with the trailing "/".
std::string pluginsFolder();
// "/Library/Application Support/Kestrelgate Pro/Themes/", with the trailing "/".
std::string themesFolder();
// The Plugins folder joined with "<name>.bundle".
std::string bundlePathForPlugin(std::string_view name);

}  // namespace kg::shared

#pragma once
// Darwin notification names shared between SpringBoard and the settings app,
// and the settings app's in-process table reload notification.

namespace kg::shared {

inline constexpr const char* kRegisterPluginsNotification =
    "com.thornbeck.kestrelgatepro.registerPlugins";
inline constexpr const char* kDeletePluginNotification =
    "com.thornbeck.kestrelgatepro.deletePlugin";
inline constexpr const char* kReloadSettingsNotification =
    "com.thornbeck.kestrelgatepro.reloadSettings";
inline constexpr const char* kUpdateLocationNotification =
    "com.thornbeck.kestrelgatepro.updatelocation";
inline constexpr const char* kUpdateTablesNotification = "updateTables";

}  // namespace kg::shared

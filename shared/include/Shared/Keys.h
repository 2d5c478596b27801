#pragma once
// Keys of the main settings file and of the Vitals settings file, stored
// exactly as spelled here ("Lcoation" included: every reader and writer uses it).

namespace kg::shared {

// Main settings file.
inline constexpr const char* kKestrelgateEnableWidget = "kKestrelgateEnableWidget";
inline constexpr const char* kKestrelgateUseBackground = "kKestrelgateUseBackground";
inline constexpr const char* kKestrelgateConfirmationDialog = "kKestrelgateConfirmationDialog";
inline constexpr const char* kKestrelgateBounceEffect = "kKestrelgateBounceEffect";
inline constexpr const char* kKestrelgateShowPageDotIndicators =
    "kKestrelgateShowPageDotIndicators";
inline constexpr const char* kKestrelgateRememberLastActivePage =
    "kKestrelgateRememberLastActivePage";
inline constexpr const char* kKestrelgateShowLoadingHUD = "kKestrelgateShowLoadingHUD";
inline constexpr const char* kKestrelgateShowPluginCount = "kKestrelgateShowPluginCount";
inline constexpr const char* kKestrelgateLastActivePage = "kKestrelgateLastActivePage";
inline constexpr const char* kKestrelgateLastActivePageName = "kKestrelgateLastActivePageName";
inline constexpr const char* kKestrelgateLocationServices = "kKestrelgateLocationServices";
inline constexpr const char* kKestrelgateLaunchCount = "kKestrelgateLaunchCount";
inline constexpr const char* kKestrelgateViewAnnouncements = "kKestrelgateViewAnnouncements";
inline constexpr const char* kKestrelgateCameraMode = "kKestrelgateCameraMode";
inline constexpr const char* kKestrelgateCameraApp = "kKestrelgateCameraApp";
inline constexpr const char* kKestrelgateCameraBundle = "kKestrelgateCameraBundle";
inline constexpr const char* kKestrelgateLcoation = "kKestrelgateLcoation";
inline constexpr const char* kKestrelgateLcoationSpeed = "kKestrelgateLcoationSpeed";
inline constexpr const char* kKestrelgateCurrentTheme = "kKestrelgateCurrentTheme";
inline constexpr const char* kProVersion = "kProVersion";
inline constexpr const char* kTempDeleteDirectoryPath = "kTempDeleteDirectoryPath";

// Vitals settings file (also holds kKestrelgateUseBackground, kKestrelgateLcoation
// and kKestrelgateLcoationSpeed).
inline constexpr const char* kVitalsPluginLocationServices = "kVitalsPluginLocationServices";
inline constexpr const char* kVitalsPluginLiveStats = "kVitalsPluginLiveStats";
inline constexpr const char* kKestrelgateLocationTimeStamp = "kKestrelgateLocationTimeStamp";
inline constexpr const char* kKestrelgateLocationAltitude = "kKestrelgateLocationAltitude";

// The settings app's own user defaults: the plugin whose preference page is open.
inline constexpr const char* kKestrelgateWorkingPlugin = "kKestrelgateWorkingPlugin";

// Keys of an entry of the camera bundle list.
inline constexpr const char* kCameraEntryBundleKey = "Bundle";
inline constexpr const char* kCameraEntryAppKey = "App";

}  // namespace kg::shared

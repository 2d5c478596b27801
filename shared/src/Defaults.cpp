#include <Shared/Defaults.h>
#include <Shared/Keys.h>

#include <cstdint>

namespace kg::shared {

plist::Dictionary defaultMainSettings() {
  return plist::Dictionary{
      {kKestrelgateEnableWidget, plist::Value(true)},
      {kKestrelgateUseBackground, plist::Value(true)},
      {kKestrelgateConfirmationDialog, plist::Value(true)},
      {kKestrelgateRememberLastActivePage, plist::Value(false)},
      {kKestrelgateLaunchCount, plist::Value(std::int64_t{0})},
      {kKestrelgateViewAnnouncements, plist::Value(std::int64_t{0})},
      {kKestrelgateCameraMode, plist::Value(std::int64_t{0})},
      {kKestrelgateCameraApp, plist::Value(std::string(kDefaultCameraApp))},
      {kKestrelgateCameraBundle, plist::Value(std::string(kDefaultCameraBundle))},
      {kKestrelgateLcoation, plist::Value(std::string(kDefaultLocation))},
      {kKestrelgateCurrentTheme, plist::Value(std::string(kDefaultThemeName))},
      {kKestrelgateLcoationSpeed, plist::Value(std::string(kDefaultLocationSpeed))},
  };
}

plist::Array defaultCameraBundleList() {
  return plist::Array{plist::Value(plist::Dictionary{
      {kCameraEntryBundleKey, plist::Value(std::string(kDefaultCameraBundle))},
      {kCameraEntryAppKey, plist::Value(std::string(kDefaultCameraApp))},
  })};
}

}  // namespace kg::shared

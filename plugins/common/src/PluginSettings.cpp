#include <PluginCommon/PluginSettings.h>
#include <Shared/Defaults.h>
#include <Shared/Keys.h>
#include <Shared/Settings.h>

namespace kg::plugin {

std::shared_ptr<const plist::Dictionary> readPluginSettings() {
  return kg::shared::sharedMainSettings();
}

std::optional<std::string> currentThemeSetting() {
  return currentThemeSetting(*readPluginSettings());
}

std::optional<std::string> currentThemeSetting(const plist::Dictionary& settings) {
  return plist::stringForKey(settings, kg::shared::kKestrelgateCurrentTheme);
}

bool confirmationDialogSetting() {
  return kg::shared::settingBool(kg::shared::kKestrelgateConfirmationDialog);
}

std::int64_t cameraModeSetting() {
  return cameraModeSetting(*readPluginSettings());
}

std::int64_t cameraModeSetting(const plist::Dictionary& settings) {
  return plist::integerForKey(settings, kg::shared::kKestrelgateCameraMode);
}

std::optional<std::string> cameraAppSetting() {
  return kg::shared::settingString(kg::shared::kKestrelgateCameraApp);
}

std::string cameraBundleSetting() {
  return kg::shared::settingString(kg::shared::kKestrelgateCameraBundle)
      .value_or(kg::shared::kDefaultCameraBundle);
}

}  // namespace kg::plugin

#include <PluginCommon/PluginSettings.h>
#include <Shared/Keys.h>
#include <Shared/Settings.h>

namespace kg::plugin {

std::optional<std::string> currentThemeSetting() {
  return kg::shared::settingString(kKestrelgateCurrentTheme);
}

bool confirmationDialogSetting() {
  return kg::shared::settingBool(kKestrelgateConfirmationDialog);
}

std::int64_t cameraModeSetting() {
  return kg::shared::settingInteger(kKestrelgateCameraMode);
}

std::optional<std::string> cameraAppSetting() {
  return kg::shared::settingString(kKestrelgateCameraApp);
}

std::string cameraBundleSetting() {
  return kg::shared::settingString(kKestrelgateCameraBundle).value_or(kDefaultCameraBundle);
}

}  // namespace kg::plugin

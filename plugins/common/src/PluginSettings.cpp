#include <PluginCommon/PluginSettings.h>
#include <Shared/Defaults.h>
#include <Shared/Keys.h>
#include <Shared/Settings.h>

namespace kg::plugin {

std::optional<std::string> currentThemeSetting() {
  return kg::shared::settingString(kg::shared::kKestrelgateCurrentTheme);
}

bool confirmationDialogSetting() {
  return kg::shared::settingBool(kg::shared::kKestrelgateConfirmationDialog);
}

std::int64_t cameraModeSetting() {
  return kg::shared::settingInteger(kg::shared::kKestrelgateCameraMode);
}

std::optional<std::string> cameraAppSetting() {
  return kg::shared::settingString(kg::shared::kKestrelgateCameraApp);
}

std::string cameraBundleSetting() {
  return kg::shared::settingString(kg::shared::kKestrelgateCameraBundle)
      .value_or(kg::shared::kDefaultCameraBundle);
}

}  // namespace kg::plugin

#include "logic/PluginManagerTable.h"

#include <Shared/Defaults.h>
#include <Shared/Keys.h>

namespace kg::prefs {

int pluginManagerSectionCount() {
  return 4;
}

int pluginManagerRowCount(int section) {
  if (section == 3) return 2;
  return section >= 0 && section < pluginManagerSectionCount() ? 1 : 0;
}

std::string pluginManagerHeader(int section) {
  return section == 3 ? "Lumisnap" : "";
}

PluginManagerRow pluginManagerRow(int section, int row, const plist::Dictionary& settings) {
  if (row < 0 || row >= pluginManagerRowCount(section)) return {};
  switch (section) {
    case 0:
      return {"More Plugins", "", PluginManagerScreen::MorePlugins};
    case 1:
      return {"Plugin Order", "", PluginManagerScreen::PluginOrder};
    case 2:
      return {"Plugin Preferences", "", PluginManagerScreen::PluginPreferences};
    default:
      break;
  }
  if (row == 0) {
    bool video = plist::integerForKey(settings, shared::kKestrelgateCameraMode) == 1;
    return {"Camera Mode", video ? "Video" : "Photo", PluginManagerScreen::CameraMode};
  }
  return {"Camera App",
          plist::stringForKey(settings, shared::kKestrelgateCameraApp)
              .value_or(shared::kDefaultCameraApp),
          PluginManagerScreen::CameraApp};
}

}  // namespace kg::prefs

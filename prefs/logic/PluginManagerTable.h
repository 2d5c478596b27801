#pragma once
// The plugin manager as a table: the rows that open the plugin screens, with
// the Lumisnap camera choices as details.
#include <KGPropertyList/Plist.h>

#include <string>

namespace kg::prefs {

enum class PluginManagerScreen {
  None,
  MorePlugins,
  PluginOrder,
  PluginPreferences,
  CameraMode,
  CameraApp,
};

struct PluginManagerRow {
  std::string title;
  std::string detail;
  PluginManagerScreen opens = PluginManagerScreen::None;
};

int pluginManagerSectionCount();
int pluginManagerRowCount(int section);
// Empty: no header.
std::string pluginManagerHeader(int section);
PluginManagerRow pluginManagerRow(int section, int row, const plist::Dictionary& settings);

}  // namespace kg::prefs

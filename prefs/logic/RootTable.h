#pragma once
// The main settings screen as a table: eight sections of switches, details
// and rows that open other screens, each row made from one reading of the
// main settings file.
#include <KGPropertyList/Plist.h>

#include <functional>
#include <optional>
#include <string>

namespace kg::prefs {

// The switches' tags, which choose the key each one writes.
enum RootSwitchTag {
  kEnableSwitchTag = 0,
  kBackgroundSwitchTag = 1,
  kConfirmSwitchTag = 2,
  kBounceSwitchTag = 3,
  kDotsSwitchTag = 4,
  kLastActiveSwitchTag = 5,
  kHudSwitchTag = 6,
};
inline constexpr int kRootSwitchCount = 7;

// The key of the main settings file the switch with that tag writes;
// nothing for another tag.
const char* switchKeyForTag(int tag);

// What selecting a row opens.
enum class RootScreen { None, PluginManager, ThemeBrowser, About };

struct RootRow {
  std::string title;
  int switchTag = -1;  // -1: no switch
  bool switchOn = false;
  bool disclosure = false;
  bool highlights = true;
  std::string detail;
  // The plugin count badge's text; nothing: no badge.
  std::optional<std::string> badge;
  RootScreen opens = RootScreen::None;
};

int rootSectionCount();
int rootRowCount(int section);
// Empty: no footer.
std::string rootFooter(int section);

// `countPluginEntries` is asked only for the row that shows the count.
RootRow rootRow(int section, int row, const plist::Dictionary& settings,
                const std::function<int()>& countPluginEntries);

// Stores the switch's new state under its key; false when the settings
// file cannot be read (nothing is written then) or written, or the tag is
// unknown.
bool storeSwitch(int tag, bool on);

// Every entry of the Plugins folder, bundle or not; 0 when it is missing.
int pluginsFolderEntryCount();

}  // namespace kg::prefs

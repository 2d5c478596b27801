#pragma once
// The plugin order screen's rules over the three plugin list files: what a
// drop does to them, and the renumbering that keeps the order table in step
// with the enabled list.
#include <KGPropertyList/Plist.h>

#include <optional>
#include <string>
#include <vector>

namespace kg::prefs {

inline constexpr int kEnabledPluginsSection = 0;
inline constexpr int kDisabledPluginsSection = 1;

struct PluginLists {
  std::vector<std::string> enabled;
  std::vector<std::string> disabled;
  // Nothing when the file is missing: its steps then write nothing.
  std::optional<plist::Dictionary> orderTable;
  bool operator==(const PluginLists&) const = default;
};

struct ListPosition {
  int section = kEnabledPluginsSection;
  int row = 0;
};

// The files a drop changed, each to be written whole.
struct ChangedLists {
  bool enabled = false;
  bool disabled = false;
  bool orderTable = false;
  bool any() const { return enabled || disabled || orderTable; }
  bool operator==(const ChangedLists&) const = default;
};

// Applies the drop of the row at `from` onto `to`. Within a section the name
// takes the destination row; into the disabled section it takes the
// destination row and page number 99; into the enabled section it goes to
// the top, wherever it was dropped, with page number 0. A source row or
// section that is not there changes nothing; a destination row past the end
// means the end.
ChangedLists applyDrop(PluginLists& lists, ListPosition from, ListPosition to);

// Every enabled name mapped to its index in the list; other entries kept.
void renumber(plist::Dictionary& orderTable, const std::vector<std::string>& enabled);

// The string elements of a list file, in order; other elements name no plugin.
std::vector<std::string> pluginNames(const plist::Array& list);
plist::Array pluginList(const std::vector<std::string>& names);

}  // namespace kg::prefs

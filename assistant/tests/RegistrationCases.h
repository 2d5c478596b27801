#pragma once
// The registration cases, run on the functions directly and on a simulated device.
#include <KGDeviceFiles/PlistFile.h>
#include <KGPropertyList/Plist.h>
#include <Shared/Paths.h>
#include <Shared/Settings.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace kg::testing {

using Names = std::vector<std::string>;
using Numbers = std::vector<std::pair<std::string, std::int64_t>>;

inline plist::Array arrayOf(const Names& names) {
  plist::Array array;
  for (const auto& name : names) array.emplace_back(name);
  return array;
}

inline plist::Dictionary tableOf(const Numbers& numbers) {
  plist::Dictionary table;
  for (const auto& [name, number] : numbers) table.insert_or_assign(name, plist::Value(number));
  return table;
}

struct RegistrationCase {
  const char* title;
  // Nothing: the plugin list files do not exist yet.
  std::optional<Names> enabled;
  Numbers orderTable;
  Names listing;
  Names expectedEnabled;
  Numbers expectedOrderTable;
  Names expectedDisabled;
  Names expectedLog;
  Names disabled = {};
  // The order table file holds no property list.
  bool unreadableOrderTable = false;
};

inline const RegistrationCase kRegistrationCases[] = {
    {"fresh device enables every bundle",
     std::nullopt,
     {},
     {"A.bundle", "B.bundle", ".DS_Store"},
     {"A", "B"},
     {{"A", 0}, {"B", 1}},
     {},
     {"A Plugin already loaded.", "B Plugin already loaded."}},
    {"new bundle gets the last enabled page's number",
     Names{"A", "B", "C"},
     {{"A", 0}, {"B", 1}, {"C", 2}},
     {"A.bundle", "B.bundle", "C.bundle", "D.bundle"},
     {"A", "B", "C"},
     {{"A", 0}, {"B", 1}, {"C", 2}, {"D", 2}},
     {"D"},
     {"A Plugin already loaded.", "B Plugin already loaded.", "C Plugin already loaded.",
      "Adding Disabled: D"}},
    {".DS_Store listed before the new bundle advances its number",
     Names{"A", "B", "C"},
     {{"A", 0}, {"B", 1}, {"C", 2}},
     {"A.bundle", "B.bundle", "C.bundle", ".DS_Store", "D.bundle"},
     {"A", "B", "C"},
     {{"A", 0}, {"B", 1}, {"C", 2}, {"D", 3}},
     {"D"},
     {"A Plugin already loaded.", "B Plugin already loaded.", "C Plugin already loaded.",
      "Adding Disabled: D"}},
    {"a stray file is registered under its full name",
     Names{"A"},
     {{"A", 0}},
     {"A.bundle", "notes.txt"},
     {"A"},
     {{"A", 0}, {"notes.txt", 0}},
     {"notes.txt"},
     {"A Plugin already loaded.", "Adding Disabled: notes.txt"}},
    {"equal counts with the same names register nothing",
     Names{"A", "B"},
     {{"A", 0}, {"B", 1}},
     {"A.bundle", "B.bundle"},
     {"A", "B"},
     {{"A", 0}, {"B", 1}},
     {},
     {"No new plugins."}},
    {"a plugin swapped for another is registered though the counts are equal",
     Names{"A", "B"},
     {{"A", 0}, {"B", 1}},
     {"A.bundle", "C.bundle"},
     {"A", "B"},
     {{"A", 0}, {"B", 1}, {"C", 1}},
     {"C"},
     {"A Plugin already loaded.", "Adding Disabled: C"}},
    {"an unreadable order table is repaired first: enabled plugins stay on their pages",
     Names{"A", "B"},
     {},
     {"A.bundle", "B.bundle", "C.bundle"},
     {"A", "B"},
     {{"A", 0}, {"B", 1}, {"C", 1}},
     {"C"},
     {"The plugin lists disagreed (a write was cut off); they are repaired",
      "A Plugin already loaded.", "B Plugin already loaded.", "Adding Disabled: C"},
     {},
     true},
    {"a disabled plugin the order table lacks is repaired, not listed twice",
     Names{"A"},
     {{"A", 0}},
     {"A.bundle", "B.bundle", "C.bundle"},
     {"A"},
     {{"A", 0}, {"B", 99}, {"C", 0}},
     {"B", "C"},
     {"The plugin lists disagreed (a write was cut off); they are repaired",
      "A Plugin already loaded.", "B Plugin already loaded.", "Adding Disabled: C"},
     {"B"}},
    {"missing Plugins folder gives empty lists",
     std::nullopt,
     {},
     {},
     {},
     {},
     {},
     {"No new plugins."}},
};

inline void PrintTo(const RegistrationCase& c, std::ostream* out) {
  *out << c.title;
}

// Writes the plugin lists that the case starts from, if any.
inline bool writeStartingLists(const RegistrationCase& c) {
  if (!c.enabled) return true;
  bool table = c.unreadableOrderTable
                   ? kg::writeFileAtomically(shared::kOrderTablePath,
                                             std::vector<std::uint8_t>{'n', 'o', 'n', 'e'})
                   : shared::writeOrderTable(tableOf(c.orderTable));
  return table && shared::writeEnabledList(arrayOf(*c.enabled)) &&
         shared::writeDisabledList(arrayOf(c.disabled));
}

}  // namespace kg::testing

// The drops of the plugin order screen on the three lists, then the
// renumbering that follows each of them.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>

#include "logic/PluginOrder.h"

namespace {

using kg::prefs::applyDrop;
using kg::prefs::ChangedLists;
using kg::prefs::kDisabledPluginsSection;
using kg::prefs::kEnabledPluginsSection;
using kg::prefs::ListPosition;
using kg::prefs::PluginLists;
using kg::prefs::renumber;

constexpr int E = kEnabledPluginsSection;
constexpr int D = kDisabledPluginsSection;

plist::Dictionary table(const std::map<std::string, std::int64_t>& numbers) {
  plist::Dictionary t;
  for (const auto& [name, number] : numbers) t.insert_or_assign(name, plist::Value(number));
  return t;
}

struct DropCase {
  const char* what;
  PluginLists before;
  ListPosition from, to;
  PluginLists afterRenumbering;
  ChangedLists written;
};

class Drops : public ::testing::TestWithParam<DropCase> {};

TEST_P(Drops, ChangeTheListsAndRenumberingMatchesTheEnabledList) {
  const DropCase& c = GetParam();
  PluginLists lists = c.before;
  EXPECT_EQ(applyDrop(lists, c.from, c.to), c.written);
  if (lists.orderTable) renumber(*lists.orderTable, lists.enabled);
  EXPECT_EQ(lists, c.afterRenumbering);
}

INSTANTIATE_TEST_SUITE_P(
    PluginOrder, Drops,
    ::testing::Values(
        DropCase{"A below C",
                 {{"A", "B", "C"}, {}, table({{"A", 0}, {"B", 1}, {"C", 2}})},
                 {E, 0},
                 {E, 2},
                 {{"B", "C", "A"}, {}, table({{"B", 0}, {"C", 1}, {"A", 2}})},
                 {true, false, false}},
        DropCase{"B into the disabled section above D",
                 {{"A", "B", "C"}, {"D"}, table({{"A", 0}, {"B", 1}, {"C", 2}, {"D", 2}})},
                 {E, 1},
                 {D, 0},
                 {{"A", "C"}, {"B", "D"}, table({{"A", 0}, {"C", 1}, {"B", 99}, {"D", 2}})},
                 {true, true, true}},
        DropCase{"C dropped between A and B goes to the top",
                 {{"A", "B"}, {"C"}, table({{"A", 0}, {"B", 1}, {"C", 1}})},
                 {D, 0},
                 {E, 1},
                 {{"C", "A", "B"}, {}, table({{"C", 0}, {"A", 1}, {"B", 2}})},
                 {true, true, true}},
        DropCase{"within the disabled section, numbers untouched",
                 {{"A"}, {"B", "C"}, table({{"A", 0}, {"B", 99}, {"C", 0}})},
                 {D, 0},
                 {D, 1},
                 {{"A"}, {"C", "B"}, table({{"A", 0}, {"B", 99}, {"C", 0}})},
                 {false, true, false}},
        DropCase{"the last enabled plugin out: an empty strip",
                 {{"A"}, {}, table({{"A", 0}})},
                 {E, 0},
                 {D, 5},
                 {{}, {"A"}, table({{"A", 99}})},
                 {true, true, true}},
        DropCase{"no order table: nothing is written to it",
                 {{"A"}, {"B"}, std::nullopt},
                 {D, 0},
                 {E, 1},
                 {{"B", "A"}, {}, std::nullopt},
                 {true, true, false}},
        DropCase{"a source row that is not there",
                 {{"A"}, {"B"}, table({{"A", 0}, {"B", 99}})},
                 {D, 1},
                 {E, 0},
                 {{"A"}, {"B"}, table({{"A", 0}, {"B", 99}})},
                 {}}),
    [](const auto& info) {
      std::string name = info.param.what;
      for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

TEST(PluginOrder, RenumberingKeepsEntriesOfDisabledAndUnknownNames) {
  auto t = table({{"A", 7}, {"B", 99}, {"New", 3}});
  renumber(t, {"A"});
  EXPECT_EQ(t, table({{"A", 0}, {"B", 99}, {"New", 3}}));
  renumber(t, {});
  EXPECT_EQ(t, table({{"A", 0}, {"B", 99}, {"New", 3}}));
}

TEST(PluginOrder, ListElementsThatAreNoTextNameNoPlugin) {
  plist::Array list{plist::Value("A"), plist::Value(std::int64_t{3}), plist::Value("B")};
  EXPECT_EQ(kg::prefs::pluginNames(list), (std::vector<std::string>{"A", "B"}));
}

}  // namespace

#include <Shared/Paths.h>
#include <Shared/Settings.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "PluginsFolder.h"
#include "Registration.h"
#include "TempDeviceRoot.h"

namespace {

using Names = std::vector<std::string>;
using Numbers = std::vector<std::pair<std::string, std::int64_t>>;

plist::Array arrayOf(const Names& names) {
  plist::Array array;
  for (const auto& name : names) array.emplace_back(name);
  return array;
}

plist::Dictionary tableOf(const Numbers& numbers) {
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
};

const RegistrationCase kCases[] = {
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
    {"equal counts register nothing even with other names",
     Names{"A", "B"},
     {{"A", 0}, {"B", 1}},
     {"A.bundle", "C.bundle"},
     {"A", "B"},
     {{"A", 0}, {"B", 1}},
     {},
     {"No new plugins."}},
    {"missing Plugins folder gives empty lists",
     std::nullopt,
     {},
     {},
     {},
     {},
     {},
     {"No new plugins."}},
};

class Registration : public kg::testing::TempDeviceRoot,
                     public ::testing::WithParamInterface<RegistrationCase> {};

TEST_P(Registration, BringsThePluginListsInStep) {
  const auto& c = GetParam();
  if (c.enabled) {
    ASSERT_TRUE(kg::shared::writeEnabledList(arrayOf(*c.enabled)));
    ASSERT_TRUE(kg::shared::writeOrderTable(tableOf(c.orderTable)));
    ASSERT_TRUE(kg::shared::writeDisabledList({}));
  }
  if (!c.listing.empty() &&
      !kg::testing::makePluginsFolderListedAs(host(kg::shared::pluginsFolder()), c.listing)) {
    GTEST_SKIP() << "this file system cannot list the Plugins folder in the order the case needs";
  }

  kg::assistant::registerPlugins();

  EXPECT_EQ(kg::shared::readEnabledList(), arrayOf(c.expectedEnabled));
  EXPECT_EQ(kg::shared::readOrderTable(), tableOf(c.expectedOrderTable));
  EXPECT_EQ(kg::shared::readDisabledList(), arrayOf(c.expectedDisabled));
  EXPECT_EQ(log_, c.expectedLog);
}

INSTANTIATE_TEST_SUITE_P(Cases, Registration, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

using RegistrationRuns = kg::testing::TempDeviceRoot;

TEST_F(RegistrationRuns, SecondRunFindsEverythingKnown) {
  kg::testing::createPluginEntry(host(kg::shared::pluginsFolder()), "A.bundle");
  kg::assistant::registerPlugins();
  log_.clear();
  kg::assistant::registerPlugins();
  EXPECT_EQ(log_, (Names{"No new plugins."}));
  EXPECT_EQ(kg::shared::readEnabledList(), arrayOf({"A"}));
}

TEST_F(RegistrationRuns, ExistingDisabledListIsExtended) {
  ASSERT_TRUE(kg::shared::writeEnabledList(arrayOf({"A"})));
  ASSERT_TRUE(kg::shared::writeOrderTable(tableOf({{"A", 0}, {"Old", 99}})));
  ASSERT_TRUE(kg::shared::writeDisabledList(arrayOf({"Old"})));
  for (const char* entry : {"A.bundle", "Old.bundle", "New.bundle"}) {
    kg::testing::createPluginEntry(host(kg::shared::pluginsFolder()), entry);
  }
  kg::assistant::registerPlugins();
  EXPECT_EQ(kg::shared::readDisabledList(), arrayOf({"Old", "New"}));
  EXPECT_EQ(kg::shared::readOrderTable(), tableOf({{"A", 0}, {"Old", 99}, {"New", 0}}));
}

}  // namespace

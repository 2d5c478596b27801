// The plugin preferences rules called directly: which plugins are listed,
// where their files are, and how rows read and store values.
#include <Foundation/NSFileManager.h>
#include <KGDeviceFiles/PlistFile.h>
#include <KGTesting/TemporaryDevice.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "logic/PluginPreferences.h"

namespace {

using kg::prefs::ValuesFile;

const std::string kPlugins = "/Library/Application Support/Kestrelgate Pro/Plugins";
constexpr const char* kValues = "/private/var/mobile/Library/Preferences/com.example.values.plist";

class PluginPreferencesLogic : public kg::testing::TemporaryDeviceTest {
 protected:
  PluginPreferencesLogic()
      : TemporaryDeviceTest(kg::testing::TemporaryDevice::Listing::CreationOrder) {}
};

TEST_F(PluginPreferencesLogic, ListsEveryEntryWithASettingsFileInListingOrder) {
  device_.writeFile(kPlugins + "/Plain/settings.plist");
  device_.writeFile(kPlugins + "/Bare.bundle/Info.plist");
  device_.writeFile(kPlugins + "/Zeta.bundle/settings.plist");
  device_.writeFile(kPlugins + "/Alpha.bundle.bundle/settings.plist");
  device_.makeFolder(kPlugins + "/Empty.bundle");
  device_.writeFile("/Library/Application Support/Kestrelgate Pro/Themes/T/settings.plist");
  // The folder's own order, whatever it is: not sorted, not by extension.
  const std::map<std::string, std::string> listed{
      {"Zeta.bundle", "Zeta"}, {"Plain", "Plain"}, {"Alpha.bundle.bundle", "Alpha"}};
  std::vector<std::string> expected;
  for (const auto& entry : NSFileManager::defaultManager().contentsOfDirectoryAtPath(kPlugins)) {
    if (listed.count(entry)) expected.push_back(listed.at(entry));
  }
  ASSERT_EQ(expected.size(), 3u);
  EXPECT_EQ(kg::prefs::pluginsWithSettings(), expected);
  const auto texts = logTexts();
  EXPECT_EQ(std::count(texts.begin(), texts.end(), " - - has Settings.plist"), 3);
}

TEST_F(PluginPreferencesLogic, NamesThatWouldLeaveThePluginsFolderHaveNoFiles) {
  EXPECT_EQ(kg::prefs::pluginSettingsPath("Vitals"), kPlugins + "/Vitals.bundle/settings.plist");
  EXPECT_EQ(kg::prefs::pluginIconPath("Vitals"), kPlugins + "/Vitals.bundle/icon.png");
  // ".bundle" added keeps dots inside the folder.
  EXPECT_EQ(kg::prefs::pluginBundlePath(".."), kPlugins + "/...bundle");
  for (const char* name : {"", "/", "../Themes/Default", "a/b", "../../../../private/var"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(kg::prefs::pluginBundlePath(name));
    EXPECT_FALSE(kg::prefs::pluginSettingsPath(name));
    EXPECT_FALSE(kg::prefs::pluginIconPath(name));
  }
}

TEST_F(PluginPreferencesLogic, TheValuesFileIsCreatedEmptyWhenMissingAndLeftAloneWhenForeign) {
  ValuesFile created = kg::prefs::openValuesFile({{"defaultsPath", kValues}});
  EXPECT_TRUE(created.writable);
  EXPECT_EQ(created.path, kValues);
  auto content = plist::readFile(kValues);
  ASSERT_TRUE(content);
  EXPECT_EQ(*content, plist::Value(plist::Dictionary{}));

  ValuesFile none = kg::prefs::openValuesFile({{"items", plist::Array{}}});
  EXPECT_FALSE(none.writable);
  EXPECT_TRUE(none.path.empty());
  EXPECT_FALSE(kg::prefs::storeRowValue(none, "key", plist::Value(true)));

  ASSERT_TRUE(plist::writeFile(kValues, plist::Array{"not", "settings"}));
  ValuesFile foreign = kg::prefs::openValuesFile({{"defaultsPath", kValues}});
  EXPECT_FALSE(foreign.writable);
  EXPECT_TRUE(foreign.settings.empty());
  EXPECT_FALSE(kg::prefs::storeRowValue(foreign, "key", plist::Value(true)));
  EXPECT_EQ(*plist::readFile(kValues), plist::Value(plist::Array{"not", "settings"}));
}

TEST_F(PluginPreferencesLogic, RowsShowTheDefaultUnchangedAndNegateOnlyStoredEntries) {
  const plist::Dictionary settings{{"off", false}, {"name", "abc"}, {"count", 0}};
  const plist::Value yes(true), no(false), text("guest");
  struct Case {
    const char* key;
    const plist::Value* fallback;
    bool negate;
    std::optional<plist::Value> shown;
  };
  const Case cases[] = {
      {"absent", &no, true, no},     {"absent", &yes, false, yes}, {"absent", nullptr, true, {}},
      {"off", &yes, true, yes},      {"off", &yes, false, no},     {"count", nullptr, true, yes},
      {"name", &text, false, "abc"}, {"", &text, false, text},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + (c.negate ? " negated" : ""));
    EXPECT_EQ(kg::prefs::rowValue(settings, c.key, c.fallback, c.negate), c.shown);
  }
  EXPECT_EQ(kg::prefs::storedRowValue(yes, true), no);
  EXPECT_EQ(kg::prefs::storedRowValue(no, true), yes);
  EXPECT_EQ(kg::prefs::storedRowValue(text, false), text);
  EXPECT_EQ(kg::prefs::storedRowValue(std::nullopt, true), std::nullopt);
}

TEST_F(PluginPreferencesLogic, StoringRewritesTheWholeFileKeepingWhatThePluginWroteSince) {
  ASSERT_TRUE(plist::writeFile(kValues, plist::Dictionary{{"first", 1}}));
  ValuesFile file = kg::prefs::openValuesFile({{"defaultsPath", kValues}});
  // The plugin stores a location fix while the page is open.
  ASSERT_TRUE(plist::writeFile(kValues, plist::Dictionary{{"first", 1}, {"fix", "37.3"}}));
  EXPECT_TRUE(kg::prefs::storeRowValue(file, "on", plist::Value(true)));
  const plist::Dictionary expected{{"first", 1}, {"fix", "37.3"}, {"on", true}};
  EXPECT_EQ(plist::readDictionary(kValues), expected);
  EXPECT_EQ(file.settings, expected);

  EXPECT_TRUE(kg::prefs::storeRowValue(file, "first", std::nullopt));
  EXPECT_EQ(plist::readDictionary(kValues), (plist::Dictionary{{"fix", "37.3"}, {"on", true}}));
  // Removed since the page opened: made again with the one key.
  std::filesystem::remove(host(kValues));
  EXPECT_TRUE(kg::prefs::storeRowValue(file, "on", plist::Value(false)));
  EXPECT_EQ(plist::readDictionary(kValues), (plist::Dictionary{{"on", false}}));
}

}  // namespace

#include <KGDeviceFiles/PlistFile.h>
#include <KGTesting/TemporaryDevice.h>
#include <Shared/Defaults.h>
#include <Shared/Keys.h>
#include <Shared/Paths.h>
#include <Shared/Settings.h>

#include <fstream>

namespace {

using SettingsFiles = kg::testing::TemporaryDeviceTest;

TEST_F(SettingsFiles, MissingOrUnparsableFileReadsAsEmpty) {
  EXPECT_TRUE(kg::shared::readMainSettings().empty());
  EXPECT_FALSE(kg::shared::settingBool(kg::shared::kKestrelgateEnableWidget));
  std::ofstream(host(kg::shared::kMainSettingsPath)) << "not a property list";
  EXPECT_TRUE(kg::shared::readMainSettings().empty());
  EXPECT_EQ(kg::shared::settingInteger(kg::shared::kKestrelgateLaunchCount), 0);
  EXPECT_FALSE(kg::shared::settingString(kg::shared::kKestrelgateCurrentTheme));
}

TEST_F(SettingsFiles, SetSettingKeepsTheOtherKeysAndWritesXml) {
  ASSERT_TRUE(kg::shared::writeMainSettings(kg::shared::defaultMainSettings()));
  ASSERT_TRUE(kg::shared::setSetting(kg::shared::kKestrelgateLastActivePage, plist::Value(3)));
  EXPECT_EQ(kg::shared::settingInteger(kg::shared::kKestrelgateLastActivePage), 3);
  EXPECT_TRUE(kg::shared::settingBool(kg::shared::kKestrelgateEnableWidget));
  EXPECT_EQ(kg::shared::settingString(kg::shared::kKestrelgateLcoation), "30°15′N 97°45′W");
  plist::Format format = plist::Format::Binary;
  auto bytes = kg::readFileBytes(kg::shared::kMainSettingsPath);
  ASSERT_TRUE(bytes);
  ASSERT_TRUE(plist::parse(*bytes, &format));
  EXPECT_EQ(format, plist::Format::XML);
}

TEST_F(SettingsFiles, UnsetKeysReadFalse) {
  ASSERT_TRUE(kg::shared::writeMainSettings(kg::shared::defaultMainSettings()));
  for (const char* key :
       {kg::shared::kKestrelgateBounceEffect, kg::shared::kKestrelgateShowPageDotIndicators,
        kg::shared::kKestrelgateShowLoadingHUD, kg::shared::kKestrelgateRememberLastActivePage}) {
    EXPECT_FALSE(kg::shared::settingBool(key)) << key;
  }
  EXPECT_EQ(kg::shared::defaultMainSettings().size(), 12u);
}

TEST_F(SettingsFiles, EnabledNamesSkipNonStrings) {
  ASSERT_TRUE(kg::shared::writeEnabledList(
      plist::Array{plist::Value("Power"), plist::Value(4), plist::Value("Comm")}));
  EXPECT_EQ(kg::shared::enabledPluginNames(), (std::vector<std::string>{"Power", "Comm"}));
  std::ofstream(host(kg::shared::kEnabledListPath)) << "<plist><dict/></plist>";
  EXPECT_TRUE(kg::shared::enabledPluginNames().empty());
}

}  // namespace

#include <Foundation/NSFileManager.h>
#include <KGFoundation/PlistFile.h>
#include <KGTesting/TemporaryDevice.h>
#include <Shared/Defaults.h>
#include <Shared/Keys.h>
#include <Shared/Paths.h>
#include <Shared/Settings.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "DefaultSettings.h"

namespace {

namespace fs = std::filesystem;

class DefaultSettings : public kg::testing::TemporaryDeviceTest {
 protected:
  void installPrefsVersion(const char* version) {
    fs::create_directories(host("/Applications/KestrelgatePrefs.app"));
    ASSERT_TRUE(plist::writeFile(kg::shared::kPrefsInfoPlistPath,
                                 plist::Value(plist::Dictionary{{"CFBundleVersion", version}})));
  }

  plist::Format mainSettingsFormat() {
    auto bytes = kg::readFileBytes(kg::shared::kMainSettingsPath);
    plist::Format format = plist::Format::XML;
    EXPECT_TRUE(bytes && plist::parse(*bytes, &format));
    return format;
  }

  fs::perms permissionsOf(const char* devicePath) {
    return fs::status(host(devicePath)).permissions() & fs::perms::mask;
  }
};

TEST_F(DefaultSettings, FreshDeviceGetsDefaultsInBinaryThenXmlWithVersion) {
  installPrefsVersion("2.1");

  kg::assistant::createMissingSettingsFiles();
  EXPECT_EQ(kg::shared::readCameraBundleList(), kg::shared::defaultCameraBundleList());
  EXPECT_EQ(kg::shared::readMainSettings(), kg::shared::defaultMainSettings());
  EXPECT_EQ(mainSettingsFormat(), plist::Format::Binary);
  EXPECT_EQ(permissionsOf(kg::shared::kMainSettingsPath), fs::perms(0644));
  EXPECT_EQ(permissionsOf(kg::shared::kCameraBundleListPath), fs::perms(0644));

  kg::assistant::recordPrefsVersion();
  auto expected = kg::shared::defaultMainSettings();
  expected.insert_or_assign(kProVersion, plist::Value("2.1"));
  EXPECT_EQ(kg::shared::readMainSettings(), expected);
  EXPECT_EQ(mainSettingsFormat(), plist::Format::XML);
}

TEST_F(DefaultSettings, ExistingSettingsSurviveAndOnlyTheVersionChanges) {
  installPrefsVersion("3.0");
  auto settings = kg::shared::defaultMainSettings();
  settings.insert_or_assign(kKestrelgateEnableWidget, plist::Value(false));
  settings.insert_or_assign(kProVersion, plist::Value("2.0"));
  ASSERT_TRUE(kg::shared::writeMainSettings(settings));
  const plist::Array cameras{plist::Value(plist::Dictionary{{"Bundle", "x.y"}, {"App", "Y"}})};
  ASSERT_TRUE(kg::shared::writeCameraBundleList(cameras));

  kg::assistant::createMissingSettingsFiles();
  kg::assistant::recordPrefsVersion();

  settings.insert_or_assign(kProVersion, plist::Value("3.0"));
  EXPECT_EQ(kg::shared::readMainSettings(), settings);
  EXPECT_EQ(kg::shared::readCameraBundleList(), cameras);
}

TEST_F(DefaultSettings, MissingPrefsVersionLeavesTheOldOne) {
  auto settings = kg::shared::defaultMainSettings();
  settings.insert_or_assign(kProVersion, plist::Value("2.0"));
  ASSERT_TRUE(kg::shared::writeMainSettings(settings));
  kg::assistant::recordPrefsVersion();
  EXPECT_EQ(kg::shared::settingString(kProVersion), "2.0");

  fs::create_directories(host("/Applications/KestrelgatePrefs.app"));
  ASSERT_TRUE(plist::writeFile(kg::shared::kPrefsInfoPlistPath,
                               plist::Value(plist::Dictionary{{"CFBundleName", "Prefs"}})));
  kg::assistant::recordPrefsVersion();
  EXPECT_EQ(kg::shared::readMainSettings(), settings);
}

TEST_F(DefaultSettings, UnreadableSettingsFileIsNotOverwritten) {
  installPrefsVersion("2.1");
  std::ofstream(host(kg::shared::kMainSettingsPath)) << "garbage";
  kg::assistant::recordPrefsVersion();
  std::ifstream in(host(kg::shared::kMainSettingsPath));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "garbage");
}

}  // namespace

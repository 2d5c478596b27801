#include <Foundation/NSFileManager.h>
#include <KGDeviceFiles/PlistFile.h>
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
  expected.insert_or_assign(kg::shared::kProVersion, plist::Value("2.1"));
  EXPECT_EQ(kg::shared::readMainSettings(), expected);
  EXPECT_EQ(mainSettingsFormat(), plist::Format::XML);
}

TEST_F(DefaultSettings, ExistingSettingsSurviveAndOnlyTheVersionChanges) {
  installPrefsVersion("3.0");
  auto settings = kg::shared::defaultMainSettings();
  settings.insert_or_assign(kg::shared::kKestrelgateEnableWidget, plist::Value(false));
  settings.insert_or_assign(kg::shared::kProVersion, plist::Value("2.0"));
  ASSERT_TRUE(kg::shared::writeMainSettings(settings));
  const plist::Array cameras{plist::Value(plist::Dictionary{{"Bundle", "x.y"}, {"App", "Y"}})};
  ASSERT_TRUE(kg::shared::writeCameraBundleList(cameras));

  kg::assistant::createMissingSettingsFiles();
  kg::assistant::recordPrefsVersion();

  settings.insert_or_assign(kg::shared::kProVersion, plist::Value("3.0"));
  EXPECT_EQ(kg::shared::readMainSettings(), settings);
  EXPECT_EQ(kg::shared::readCameraBundleList(), cameras);
}

TEST_F(DefaultSettings, MissingPrefsVersionLeavesTheOldOne) {
  auto settings = kg::shared::defaultMainSettings();
  settings.insert_or_assign(kg::shared::kProVersion, plist::Value("2.0"));
  ASSERT_TRUE(kg::shared::writeMainSettings(settings));
  kg::assistant::recordPrefsVersion();
  EXPECT_EQ(kg::shared::settingString(kg::shared::kProVersion), "2.0");

  fs::create_directories(host("/Applications/KestrelgatePrefs.app"));
  ASSERT_TRUE(plist::writeFile(kg::shared::kPrefsInfoPlistPath,
                               plist::Value(plist::Dictionary{{"CFBundleName", "Prefs"}})));
  kg::assistant::recordPrefsVersion();
  EXPECT_EQ(kg::shared::readMainSettings(), settings);
}

TEST_F(DefaultSettings, AnUnreadableMainSettingsFileIsKeptAsideAndReplacedByDefaults) {
  const std::string mainPath = kg::shared::kMainSettingsPath;
  auto readable = kg::shared::defaultMainSettings();
  readable.insert_or_assign(kg::shared::kKestrelgateEnableWidget, plist::Value(false));
  const auto readableXml = plist::serialize(plist::Value(readable), plist::Format::XML);
  const struct {
    const char* what;
    std::string contents;
    bool movedAside;
  } cases[] = {
      {"garbage", "garbage", true},
      {"empty", "", true},
      {"an array", "<plist><array><string>A</string></array></plist>", true},
      {"a readable dictionary", std::string(readableXml.begin(), readableXml.end()), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(host(mainPath + ".unreadable"));
    device_.clearLog();
    std::ofstream(host(mainPath), std::ios::trunc) << c.contents;
    kg::assistant::createMissingSettingsFiles();
    std::ifstream aside(host(mainPath + ".unreadable"));
    if (c.movedAside) {
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), c.contents);
      EXPECT_EQ(kg::shared::readMainSettings(), kg::shared::defaultMainSettings());
      ASSERT_EQ(logTexts().size(), 1u);
      EXPECT_EQ(logTexts()[0], "The settings file " + mainPath + " cannot be read; kept it as " +
                                   mainPath + ".unreadable and wrote the defaults");
    } else {
      EXPECT_FALSE(aside.is_open());
      EXPECT_EQ(kg::shared::readMainSettings(), readable);
      EXPECT_TRUE(logTexts().empty());
    }
  }
  // An earlier copy is never overwritten.
  std::ofstream(host(mainPath + ".unreadable")) << "first";
  std::ofstream(host(mainPath), std::ios::trunc) << "second";
  kg::assistant::createMissingSettingsFiles();
  std::ifstream second(host(mainPath + ".unreadable-2"));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(second), {}), "second");
}

TEST_F(DefaultSettings, UnreadableSettingsFileIsNotOverwritten) {
  installPrefsVersion("2.1");
  std::ofstream(host(kg::shared::kMainSettingsPath)) << "garbage";
  kg::assistant::recordPrefsVersion();
  std::ifstream in(host(kg::shared::kMainSettingsPath));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "garbage");
}

}  // namespace

#include <KGTesting/TemporaryDevice.h>
// Loads the built library as the substrate loader does and drives it through
// real Darwin notifications.
#include <CoreFoundation/notify.h>
#include <Foundation/NSRunLoop.h>
#include <KGDeviceFiles/PlistFile.h>
#include <Shared/Defaults.h>
#include <Shared/Keys.h>
#include <Shared/Notifications.h>
#include <Shared/Paths.h>
#include <Shared/Settings.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "PluginsFolder.h"

namespace {

namespace fs = std::filesystem;
using LoadedAssistant = kg::testing::TemporaryDeviceTest;

constexpr double kWaitSeconds = 10;

TEST_F(LoadedAssistant, SetsUpThenAnswersRegistrationAndDeletion) {
  const char* payload = std::getenv("KG_PAYLOAD_DIR");
  ASSERT_NE(payload, nullptr);
  fs::create_directories(host("/Applications/KestrelgatePrefs.app"));
  ASSERT_TRUE(plist::writeFile(kg::shared::kPrefsInfoPlistPath,
                               plist::Value(plist::Dictionary{{"CFBundleVersion", "9.9"}})));
  const auto plugins = host(kg::shared::pluginsFolder());
  kg::testing::createPluginEntry(plugins, "A.bundle");
  kg::testing::createPluginEntry(plugins, "B.bundle");

  const auto library =
      fs::path(payload) / "Library/MobileSubstrate/DynamicLibraries/KestrelgateProAssistant.dylib";
  ASSERT_NE(dlopen(library.c_str(), RTLD_NOW), nullptr) << dlerror();
  // The set-up waits for the run loop, outside the loader's call.
  EXPECT_FALSE(fs::exists(host(kg::shared::kMainSettingsPath)));

  auto& loop = NSRunLoop::mainRunLoop();
  auto logged = [this](const std::string& line) {
    const auto texts = logTexts();
    return std::find(texts.begin(), texts.end(), line) != texts.end();
  };
  ASSERT_TRUE(loop.runUntil([&] { return logged("No new plugins."); }, kWaitSeconds));
  auto expected = kg::shared::defaultMainSettings();
  expected.insert_or_assign(kg::shared::kProVersion, plist::Value("9.9"));
  EXPECT_EQ(kg::shared::readMainSettings(), expected);
  EXPECT_EQ(kg::shared::readCameraBundleList(), kg::shared::defaultCameraBundleList());
  EXPECT_EQ(kg::shared::readOrderTable().size(), 2u);
  EXPECT_TRUE(kg::shared::readDisabledList().empty());

  kg::testing::createPluginEntry(plugins, "C.bundle");
  notify_post(kg::shared::kRegisterPluginsNotification);
  ASSERT_TRUE(loop.runUntil([&] { return logged("Adding Disabled: C"); }, kWaitSeconds));
  EXPECT_EQ(kg::shared::readDisabledList(), plist::Array{plist::Value("C")});
  EXPECT_EQ(kg::shared::readEnabledList().size(), 2u);

  ASSERT_TRUE(kg::shared::setSetting(kg::shared::kTempDeleteDirectoryPath,
                                     plist::Value(kg::shared::bundlePathForPlugin("C"))));
  notify_post(kg::shared::kDeletePluginNotification);
  ASSERT_TRUE(loop.runUntil([&] { return !fs::exists(plugins / "C.bundle"); }, kWaitSeconds));
  EXPECT_TRUE(fs::exists(plugins / "A.bundle"));
}

}  // namespace

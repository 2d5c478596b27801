// The assistant inside a simulated device's SpringBoard, driven through kgsim.
#include <KGDeviceFiles/DevicePath.h>
#include <KGTesting/DumpedView.h>
#include <KGTesting/TemporaryDevice.h>
#include <Shared/Defaults.h>
#include <Shared/Keys.h>
#include <Shared/Notifications.h>
#include <Shared/Paths.h>
#include <Shared/PluginNames.h>
#include <Shared/Settings.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "PluginsFolder.h"
#include "RegistrationCases.h"

namespace {

namespace fs = std::filesystem;
using kg::testing::arrayOf;
using kg::testing::Names;
using kg::testing::tableOf;

const std::string kMain = kg::shared::kMainSettingsPath;

bool isAssistantLine(const std::string& text) {
  return text == "No new plugins." || text.ends_with(" Plugin already loaded.") ||
         text.starts_with("Adding Disabled: ") || text.starts_with("Remove Plugin: ") ||
         text.starts_with("File type ") || text.starts_with("POSIX Permissions ") ||
         text.starts_with("The plugin lists disagreed");
}

std::string trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

class AssistantOnDevice : public ::testing::Test {
 protected:
  std::string kgsim(const std::vector<std::string>& args) {
    auto result = device_.kgsim(args);
    EXPECT_EQ(result.status, 0) << "kgsim " << args.front() << ": " << result.err;
    return trimmed(result.out);
  }

  std::string setting(const char* key) { return kgsim({"plist", "get", kMain, key}); }

  // The assistant's lines of the device log, without time stamps.
  Names assistantLog() const {
    Names lines = device_.logTexts();
    std::erase_if(lines, [](const std::string& text) { return !isAssistantLine(text); });
    return lines;
  }

  std::size_t logCount(const std::string& line) const {
    auto lines = assistantLog();
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
  }

  fs::path host(const std::string& devicePath) const { return device_.host(devicePath); }

  Names payloadBundles() const {
    Names names;
    for (const auto& entry : fs::directory_iterator(host(kg::shared::pluginsFolder()))) {
      names.push_back(kg::shared::pluginNameFromEntry(entry.path().filename().string()));
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  void boot() {
    auto booted = device_.boot();
    ASSERT_EQ(booted.status, 0) << booted.err;
  }

  void bootFresh() {
    ASSERT_NO_FATAL_FAILURE(boot());
    ASSERT_TRUE(kg::testing::logLine("No new plugins.").holds(device_)) << device_.log();
  }

  // The listing-order cases need a folder listed in creation order.
  kg::testing::TemporaryDevice device_ = kg::testing::TemporaryDevice::installed(
      "iPhone3,1", kg::testing::TemporaryDevice::Listing::CreationOrder);
};

TEST_F(AssistantOnDevice, FreshBootWritesTheDefaults) {
  const auto bundles = payloadBundles();
  ASSERT_NO_FATAL_FAILURE(bootFresh());
  // kgsim prints a boolean and the text "true" alike, so the stored types are checked too.
  const struct {
    const char* key;
    plist::Value value;
    const char* text;
  } expected[] = {
      {kg::shared::kKestrelgateEnableWidget, plist::Value(true), "true"},
      {kg::shared::kKestrelgateUseBackground, plist::Value(true), "true"},
      {kg::shared::kKestrelgateConfirmationDialog, plist::Value(true), "true"},
      {kg::shared::kKestrelgateRememberLastActivePage, plist::Value(false), "false"},
      {kg::shared::kKestrelgateLaunchCount, plist::Value(0), "0"},
      {kg::shared::kKestrelgateViewAnnouncements, plist::Value(0), "0"},
      {kg::shared::kKestrelgateCameraMode, plist::Value(0), "0"},
      {kg::shared::kKestrelgateCameraApp, plist::Value("Camera (Default)"), "Camera (Default)"},
      {kg::shared::kKestrelgateCameraBundle, plist::Value("com.apple.camera"), "com.apple.camera"},
      {kg::shared::kKestrelgateLcoation, plist::Value("30°15′N 97°45′W"), "30°15′N 97°45′W"},
      {kg::shared::kKestrelgateCurrentTheme, plist::Value("Default"), "Default"},
      {kg::shared::kKestrelgateLcoationSpeed, plist::Value("0 MPH"), "0 MPH"},
      {kg::shared::kProVersion, plist::Value("1.0"), "1.0"},
  };
  const auto settings = kg::shared::readMainSettings();
  for (const auto& [key, value, text] : expected) {
    EXPECT_EQ(setting(key), text) << key;
    const auto* stored = plist::valueForKey(settings, key);
    EXPECT_TRUE(stored && *stored == value) << key;
  }
  EXPECT_EQ(settings.size(), 13u);
  for (const char* key :
       {kg::shared::kKestrelgateBounceEffect, kg::shared::kKestrelgateShowPageDotIndicators,
        kg::shared::kKestrelgateShowLoadingHUD}) {
    EXPECT_NE(device_.kgsim({"plist", "get", kMain, key}).status, 0) << key;
    EXPECT_FALSE(kg::shared::settingBool(key)) << key;
  }
  EXPECT_EQ(kg::shared::readCameraBundleList(), kg::shared::defaultCameraBundleList());

  auto enabled = kg::shared::enabledPluginNames();
  std::sort(enabled.begin(), enabled.end());
  EXPECT_EQ(enabled, bundles);
  EXPECT_EQ(kg::shared::readOrderTable().size(), bundles.size());
  EXPECT_TRUE(kg::shared::readDisabledList().empty());
}

// `kgsim boot` returns once the first registration has run, on either clock:
// Notification Center opened at once shows every installed plugin's page.
TEST_F(AssistantOnDevice, NotificationCenterOpenedRightAfterBootShowsEveryPlugin) {
  Names pages;
  for (const auto& bundle : payloadBundles()) pages.push_back(bundle + "Plugin");
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{}, std::vector<std::string>{"--virtual-clock"}}) {
    SCOPED_TRACE(words.empty() ? "real clock" : "virtual clock");
    for (const char* list : {kg::shared::kEnabledListPath, kg::shared::kDisabledListPath,
                             kg::shared::kOrderTablePath}) {
      fs::remove(host(list));
    }
    auto booted = device_.boot(words);
    ASSERT_EQ(booted.status, 0) << booted.err;
    kgsim({"nc", "open"});
    auto dump = kg::testing::parseJson(kgsim({"dump"}));
    Names shown;
    for (const auto& view : kg::testing::findViews(
             kg::testing::DumpedView{&dump, 0, 0},
             [](const kg::testing::Json& v) { return v.text("class").ends_with("Plugin"); })) {
      shown.push_back(view.json->text("class"));
    }
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, pages);
    kgsim({"shutdown"});
  }
}

TEST_F(AssistantOnDevice, SettingsSurviveARebootWithOnlyTheVersionRefreshed) {
  ASSERT_NO_FATAL_FAILURE(bootFresh());
  kgsim({"plist", "set", kMain, kg::shared::kKestrelgateEnableWidget, "bool", "false"});
  kgsim({"plist", "set", kMain, kg::shared::kProVersion, "string", "0.1"});
  auto before = kg::shared::readMainSettings();
  kgsim({"shutdown"});
  ASSERT_NO_FATAL_FAILURE(boot());
  ASSERT_TRUE(kg::testing::logLine("No new plugins.", 2).holds(device_)) << device_.log();

  EXPECT_EQ(setting(kg::shared::kKestrelgateEnableWidget), "false");
  EXPECT_EQ(setting(kg::shared::kProVersion), "1.0");
  before.insert_or_assign(kg::shared::kProVersion, plist::Value("1.0"));
  EXPECT_EQ(kg::shared::readMainSettings(), before);
}

TEST_F(AssistantOnDevice, InstalledBundleIsRegisteredDisabledAndCanBeDeleted) {
  ASSERT_NO_FATAL_FAILURE(bootFresh());
  const auto enabledBefore = kg::shared::readEnabledList();
  const auto source = device_.root().parent_path() / ("Extra-" + std::to_string(getpid()));
  fs::create_directories(source / "Extra.bundle");
  std::ofstream(source / "Extra.bundle" / "Info.plist") << "<plist><dict/></plist>";
  const auto bundlePath = kg::shared::bundlePathForPlugin("Extra");
  EXPECT_EQ(kgsim({"install", (source / "Extra.bundle").string()}), bundlePath);
  fs::remove_all(source);

  kgsim({"post", kg::shared::kRegisterPluginsNotification});
  EXPECT_EQ(logCount("Adding Disabled: Extra"), 1u);
  EXPECT_EQ(kg::shared::readDisabledList(), arrayOf({"Extra"}));
  EXPECT_EQ(kg::shared::readEnabledList(), enabledBefore);
  EXPECT_EQ(plist::integerForKey(kg::shared::readOrderTable(), "Extra"),
            static_cast<std::int64_t>(enabledBefore.size()) - 1);

  kgsim({"plist", "set", kMain, kg::shared::kTempDeleteDirectoryPath, "string", bundlePath});
  kgsim({"post", kg::shared::kDeletePluginNotification});
  EXPECT_FALSE(fs::exists(host(bundlePath)));

  // Gone now: the three failure lines.
  kgsim({"post", kg::shared::kDeletePluginNotification});
  const auto lines = assistantLog();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_TRUE(
      lines[lines.size() - 3].starts_with("Remove Plugin: " + bundlePath + " \u2014 Error: "))
      << lines[lines.size() - 3];
  EXPECT_EQ(lines[lines.size() - 2], "File type (null)");
  EXPECT_EQ(lines[lines.size() - 1], "POSIX Permissions (null)");
}

TEST_F(AssistantOnDevice, DeletionOutsideTheSupportFolderIsRefused) {
  ASSERT_NO_FATAL_FAILURE(bootFresh());
  const std::string outside = kg::shared::kCameraBundleListPath;
  kgsim({"plist", "set", kMain, kg::shared::kTempDeleteDirectoryPath, "string", outside});
  kgsim({"post", kg::shared::kDeletePluginNotification});
  EXPECT_TRUE(fs::exists(host(outside)));
  const auto lines = assistantLog();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_TRUE(lines[lines.size() - 3].starts_with("Remove Plugin: " + outside));
  EXPECT_NE(lines[lines.size() - 3].find("not an entry of the plugin folder"), std::string::npos);
  EXPECT_EQ(lines[lines.size() - 2], "File type NSFileTypeRegular");
}

class RegistrationOnDevice : public AssistantOnDevice,
                             public ::testing::WithParamInterface<kg::testing::RegistrationCase> {};

TEST_P(RegistrationOnDevice, BootBringsThePluginListsInStep) {
  const auto& c = GetParam();
  const auto plugins = host(kg::shared::pluginsFolder());
  fs::remove_all(plugins);
  ASSERT_TRUE(kg::testing::writeStartingLists(c));
  if (!c.listing.empty() && !kg::testing::makePluginsFolderListedAs(plugins, c.listing)) {
    GTEST_SKIP() << "this file system cannot list the Plugins folder in the order the case needs";
  }
  ASSERT_NO_FATAL_FAILURE(boot());
  ASSERT_TRUE(kg::testing::logLine(c.expectedLog.back()).holds(device_)) << device_.log();

  EXPECT_EQ(kg::shared::readEnabledList(), arrayOf(c.expectedEnabled));
  EXPECT_EQ(kg::shared::readOrderTable(), tableOf(c.expectedOrderTable));
  EXPECT_EQ(kg::shared::readDisabledList(), arrayOf(c.expectedDisabled));
  EXPECT_EQ(assistantLog(), c.expectedLog);
}

INSTANTIATE_TEST_SUITE_P(Cases, RegistrationOnDevice,
                         ::testing::ValuesIn(kg::testing::kRegistrationCases),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

}  // namespace

#include <PluginCommon/PluginSettings.h>
#include <PluginCommonTesting/TempDevice.h>
#include <Shared/Keys.h>
#include <gtest/gtest.h>

using kg::testing::TempDevice;
using namespace kg::plugin;

TEST(PluginSettings, AbsentKeysAndMissingFile) {
  TempDevice device;
  EXPECT_FALSE(confirmationDialogSetting());
  EXPECT_FALSE(currentThemeSetting());
  EXPECT_EQ(cameraModeSetting(), 0);
  EXPECT_FALSE(cameraAppSetting());
  EXPECT_EQ(cameraBundleSetting(), "com.apple.camera");
}

TEST(PluginSettings, EachReadLoadsTheFileAfresh) {
  TempDevice device;
  device.setSetting(kKestrelgateConfirmationDialog, true);
  device.setSetting(kKestrelgateCurrentTheme, "Frost");
  device.setSetting(kKestrelgateCameraMode, 1);
  device.setSetting(kKestrelgateCameraApp, "Camera (Default)");
  device.setSetting(kKestrelgateCameraBundle, "com.example.cam");
  EXPECT_TRUE(confirmationDialogSetting());
  EXPECT_EQ(currentThemeSetting(), "Frost");
  EXPECT_EQ(cameraModeSetting(), 1);
  EXPECT_EQ(cameraAppSetting(), "Camera (Default)");
  EXPECT_EQ(cameraBundleSetting(), "com.example.cam");

  device.setSetting(kKestrelgateConfirmationDialog, false);
  device.setSetting(kKestrelgateCurrentTheme, "Default");
  EXPECT_FALSE(confirmationDialogSetting());
  EXPECT_EQ(currentThemeSetting(), "Default");

  // An unreadable file reads as empty.
  device.writeFile(kg::shared::kMainSettingsPath, "not a property list");
  EXPECT_FALSE(currentThemeSetting());
  EXPECT_FALSE(confirmationDialogSetting());
}

#include <KGTesting/TemporaryDevice.h>
#include <PluginCommon/PluginSettings.h>
#include <Shared/Keys.h>
#include <Shared/Paths.h>
#include <Shared/Settings.h>
#include <gtest/gtest.h>

using kg::testing::TemporaryDevice;
using namespace kg::plugin;

TEST(PluginSettings, AbsentKeysAndMissingFile) {
  TemporaryDevice device;
  EXPECT_FALSE(confirmationDialogSetting());
  EXPECT_FALSE(currentThemeSetting());
  EXPECT_EQ(cameraModeSetting(), 0);
  EXPECT_FALSE(cameraAppSetting());
  EXPECT_EQ(cameraBundleSetting(), "com.apple.camera");
}

TEST(PluginSettings, EachReadLoadsTheFileAfresh) {
  TemporaryDevice device;
  ASSERT_TRUE(kg::shared::setSetting(kg::shared::kKestrelgateConfirmationDialog, true));
  ASSERT_TRUE(kg::shared::setSetting(kg::shared::kKestrelgateCurrentTheme, "Frost"));
  ASSERT_TRUE(kg::shared::setSetting(kg::shared::kKestrelgateCameraMode, 1));
  ASSERT_TRUE(kg::shared::setSetting(kg::shared::kKestrelgateCameraApp, "Camera (Default)"));
  ASSERT_TRUE(kg::shared::setSetting(kg::shared::kKestrelgateCameraBundle, "com.example.cam"));
  EXPECT_TRUE(confirmationDialogSetting());
  EXPECT_EQ(currentThemeSetting(), "Frost");
  EXPECT_EQ(cameraModeSetting(), 1);
  EXPECT_EQ(cameraAppSetting(), "Camera (Default)");
  EXPECT_EQ(cameraBundleSetting(), "com.example.cam");

  ASSERT_TRUE(kg::shared::setSetting(kg::shared::kKestrelgateConfirmationDialog, false));
  ASSERT_TRUE(kg::shared::setSetting(kg::shared::kKestrelgateCurrentTheme, "Default"));
  EXPECT_FALSE(confirmationDialogSetting());
  EXPECT_EQ(currentThemeSetting(), "Default");

  // An unreadable file reads as empty.
  device.writeFile(kg::shared::kMainSettingsPath, "not a property list");
  EXPECT_FALSE(currentThemeSetting());
  EXPECT_FALSE(confirmationDialogSetting());
}

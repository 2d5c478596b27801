#include <KGTesting/TemporaryDevice.h>
#include <PluginCommon/ThemeImages.h>
#include <Shared/Keys.h>
#include <Shared/Paths.h>
#include <Shared/Settings.h>
#include <gtest/gtest.h>

#include <optional>

using kg::testing::TemporaryDevice;
using namespace kg::plugin;

namespace {

std::string themePath(const std::string& rest) {
  return kg::shared::themesFolder() + rest;
}

// Default and Glass with every image; Bare is a theme folder with no plugin folders.
class ThemeImagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* theme : {"Default", "Glass"}) {
      device.writeFile(themePath(std::string(theme) + "/Power/lock.png"));
      device.writeFile(themePath(std::string(theme) + "/Lumisnap/button_flash.png"));
    }
    device.writeFile(themePath("Bare/theme.plist"));
    // Image-shaped files one folder up, which a climbing name would reach.
    device.writeFile(std::string(kg::shared::kSupportFolder) + "/Power/lock.png");
    device.writeFile(std::string(kg::shared::kSupportFolder) + "/Lumisnap/button_flash.png");
  }
  TemporaryDevice device;
};

}  // namespace

TEST_F(ThemeImagesTest, BothFormsOnTheDevice) {
  const std::string def = themePath("Default");
  struct Case {
    const char* what;
    std::optional<std::string> theme;
    std::string power, lumisnap;
  };
  const Case cases[] = {
      {"current theme with all images", "Glass", themePath("Glass/Power/lock.png"),
       themePath("Glass/Lumisnap/button_flash.png")},
      {"folder without plugin folders", "Bare", themePath("Bare/Power/lock.png"),
       def + "/Lumisnap/button_flash.png"},
      {"missing theme folder", "Gone", def + "/Power/lock.png", def + "/Lumisnap/button_flash.png"},
      {"absent key", std::nullopt, def + "/Power/lock.png", def + "/Lumisnap/button_flash.png"},
      {"name with ../", "../", def + "/Power/lock.png", def + "/Lumisnap/button_flash.png"},
      {"name climbing back into Themes", "../Themes/Glass", def + "/Power/lock.png",
       def + "/Lumisnap/button_flash.png"},
      {"dot dot", "..", def + "/Power/lock.png", def + "/Lumisnap/button_flash.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.theme)
      ASSERT_TRUE(kg::shared::setSetting(kg::shared::kKestrelgateCurrentTheme, *c.theme));
    else
      kg::shared::writeMainSettings({});
    EXPECT_EQ(ThemeFolderImages("Power").pathFor("lock.png"), c.power);
    EXPECT_EQ(ThemeFileImages("Lumisnap").pathFor("button_flash.png"), c.lumisnap);
  }
}

TEST_F(ThemeImagesTest, MissingSettingsFileUsesDefault) {
  EXPECT_EQ(ThemeFolderImages("Power").themeFolder(), themePath("Default"));
}

TEST_F(ThemeImagesTest, FolderIsChosenOnceWhenMade) {
  ASSERT_TRUE(kg::shared::setSetting(kg::shared::kKestrelgateCurrentTheme, "Glass"));
  ThemeFolderImages images("Power");
  ASSERT_TRUE(kg::shared::setSetting(kg::shared::kKestrelgateCurrentTheme, "Default"));
  EXPECT_EQ(images.pathFor("reboot.png"), themePath("Glass/Power/reboot.png"));
}

#include <PluginCommon/ThemeImageRule.h>
#include <gtest/gtest.h>

#include <set>

using namespace kg::plugin;

namespace {

const std::string kThemes = "/Library/Application Support/Kestrelgate Pro/Themes/";

// A Themes folder with "Default" (all images), "Glass" (all images) and
// "Bare" (a theme folder with no "Power" or "Lumisnap" folder).
const std::set<std::string> kExisting = {
    kThemes + "Default",
    kThemes + "Default/Power/lock.png",
    kThemes + "Default/Lumisnap/button_flash.png",
    kThemes + "Glass",
    kThemes + "Glass/Power/lock.png",
    kThemes + "Glass/Lumisnap/button_flash.png",
    kThemes + "Bare",
    kThemes + "Bare/theme.plist",
    // The folder itself and what lies beside it must never be reached through a name.
    kThemes,
    "/Library/Application Support/Kestrelgate Pro/Power/lock.png",
    "/Library/Application Support/Kestrelgate Pro/Lumisnap/button_flash.png",
};

bool exists(const std::string& path) {
  return kExisting.count(path) > 0;
}

struct Case {
  const char* what;
  std::optional<std::string> theme;
  std::string powerLock;      // folder-checking form, Power "lock.png"
  std::string lumisnapFlash;  // file-checking form, Lumisnap "button_flash.png"
};

}  // namespace

TEST(ThemeImageRule, BothFormsAcrossThemeSettings) {
  const std::string def = kThemes + "Default";
  const Case cases[] = {
      {"current theme with all images", "Glass", kThemes + "Glass/Power/lock.png",
       kThemes + "Glass/Lumisnap/button_flash.png"},
      {"folder without plugin folder: Power keeps the folder, Lumisnap falls back", "Bare",
       kThemes + "Bare/Power/lock.png", def + "/Lumisnap/button_flash.png"},
      {"missing theme folder", "Gone", def + "/Power/lock.png", def + "/Lumisnap/button_flash.png"},
      {"absent key", std::nullopt, def + "/Power/lock.png", def + "/Lumisnap/button_flash.png"},
      {"empty name", "", def + "/Power/lock.png", def + "/Lumisnap/button_flash.png"},
      {"name climbing out with ../", "../", def + "/Power/lock.png",
       def + "/Lumisnap/button_flash.png"},
      {"name climbing out to a sibling", "../Default", def + "/Power/lock.png",
       def + "/Lumisnap/button_flash.png"},
      {"dot", ".", def + "/Power/lock.png", def + "/Lumisnap/button_flash.png"},
      {"dot dot", "..", def + "/Power/lock.png", def + "/Lumisnap/button_flash.png"},
      {"name with a slash inside", "Glass/Power", def + "/Power/lock.png",
       def + "/Lumisnap/button_flash.png"},
      {"Default itself", "Default", def + "/Power/lock.png", def + "/Lumisnap/button_flash.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(themeImagePath(chooseThemeFolder(kThemes, c.theme, exists), "Power", "lock.png"),
              c.powerLock);
    EXPECT_EQ(chooseThemeImageFile(kThemes, c.theme, "Lumisnap", "button_flash.png", exists),
              c.lumisnapFlash);
  }
}

TEST(ThemeImageRule, FileCheckingFallsBackImageByImage) {
  // Glass has button_flash.png but not button_photo.png.
  EXPECT_EQ(chooseThemeImageFile(kThemes, "Glass", "Lumisnap", "button_flash.png", exists),
            kThemes + "Glass/Lumisnap/button_flash.png");
  EXPECT_EQ(chooseThemeImageFile(kThemes, "Glass", "Lumisnap", "button_photo.png", exists),
            kThemes + "Default/Lumisnap/button_photo.png");
}

TEST(ThemeImageRule, FolderCheckingNeverLooksAtImages) {
  // Only the folder is asked about: a folder that exists is used even when
  // the image is missing, so the button shows no picture.
  std::vector<std::string> asked;
  auto recording = [&](const std::string& path) {
    asked.push_back(path);
    return exists(path);
  };
  EXPECT_EQ(chooseThemeFolder(kThemes, "Glass", recording), kThemes + "Glass");
  EXPECT_EQ(asked, std::vector<std::string>{kThemes + "Glass"});
  EXPECT_EQ(themeImagePath(kThemes + "Glass", "Power", "reboot.png"),
            kThemes + "Glass/Power/reboot.png");
}

TEST(ThemeImageRule, UnsafeNamesAreNeverChecked) {
  int calls = 0;
  auto counting = [&](const std::string&) {
    ++calls;
    return true;
  };
  for (const char* name : {"..", ".", "../x", "a/b", "/", ""}) {
    EXPECT_FALSE(currentThemeFolderPath(kThemes, std::string(name))) << name;
    EXPECT_EQ(chooseThemeFolder(kThemes, std::string(name), counting), kThemes + "Default");
  }
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(currentThemeFolderPath(kThemes, std::string("My Theme")), kThemes + "My Theme");
}

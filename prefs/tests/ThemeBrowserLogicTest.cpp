// The theme browser's rules on a bare device: rows, choosing, the checked
// uninstall, the featured description and the author mail.
#include <KGDeviceFiles/PlistFile.h>
#include <KGTesting/TemporaryDevice.h>
#include <Shared/Keys.h>
#include <Shared/Settings.h>

#include <filesystem>

#include "logic/FeaturedTheme.h"
#include "logic/ThemeAuthorMail.h"
#include "logic/ThemeDescription.h"
#include "logic/ThemeFolders.h"

namespace {

using namespace kg::prefs;
using kg::shared::kKestrelgateCurrentTheme;

class ThemeFolderTest : public kg::testing::TemporaryDeviceTest {
 protected:
  void addTheme(const std::string& folder, const plist::Dictionary* description,
                bool preview = false) {
    device_.makeFolder(themeFolderPath(folder));
    if (description) {
      ASSERT_TRUE(plist::writeFile(themeDescriptionPath(folder), plist::Value(*description)));
    }
    if (preview) device_.writePNG(themePreviewPath(folder));
  }
  void setCurrent(const std::string& title) {
    ASSERT_TRUE(kg::shared::setSetting(kKestrelgateCurrentTheme, title));
  }
  std::optional<std::string> current() {
    return kg::shared::settingString(kKestrelgateCurrentTheme);
  }
  bool exists(const std::string& folder) {
    return std::filesystem::exists(host(themeFolderPath(folder)));
  }
};

TEST(ThemeTexts, EachMissingOrNonTextEntryShowsItsDefault) {
  EXPECT_EQ(themeTexts({}),
            (ThemeTexts{"Untitled Theme", "Unknown Author", "No description given.\n\n",
                        "No Website / Copyright Info."}));
  EXPECT_EQ(themeTexts({{"Theme", "Frost"},
                        {"Author", "Ilse"},
                        {"Description", "Cold."},
                        {"Website", "frost.example"}}),
            (ThemeTexts{"Frost", "Ilse", "Cold.\n\n", "frost.example"}));
  EXPECT_EQ(themeTexts({{"Theme", 3}, {"Description", true}}), ThemeTexts{});
}

TEST_F(ThemeFolderTest, RowsColourMissingDescriptionsRedAndTheCurrentThemeGreenLast) {
  const plist::Dictionary frost{{"Theme", "Frost"}, {"Email", "ilse@frost.example"}};
  const plist::Dictionary noAt{{"Theme", "Plain"}, {"Email", "nobody"}};
  addTheme("Frost", &frost, true);
  addTheme("Plain", &noAt);
  addTheme("Bare", nullptr);

  auto bare = installedThemeRow("Bare", "Frost");
  EXPECT_FALSE(bare.hasDescription);
  EXPECT_EQ(bare.background, RowBackground::MissingDescription);
  EXPECT_EQ(bare.texts, ThemeTexts{});
  EXPECT_EQ(bare.previewPath, "");
  EXPECT_FALSE(bare.email);

  auto chosen = installedThemeRow("Frost", "Frost");
  EXPECT_EQ(chosen.background, RowBackground::Current);
  EXPECT_EQ(chosen.previewPath, themePreviewPath("Frost"));
  EXPECT_EQ(chosen.email, "ilse@frost.example");

  auto plain = installedThemeRow("Plain", std::nullopt);
  EXPECT_EQ(plain.background, RowBackground::Normal);
  EXPECT_FALSE(plain.email);

  // The shown default title is what the green test compares.
  EXPECT_EQ(installedThemeRow("Bare", "Untitled Theme").background, RowBackground::Current);
  EXPECT_EQ(backgroundColorHex(RowBackground::MissingDescription), "ffd2d2");
  EXPECT_EQ(backgroundColorHex(RowBackground::Current), "d2fed1");
  EXPECT_FALSE(backgroundColorHex(RowBackground::Normal));
}

TEST_F(ThemeFolderTest, ChoosingStoresTheTitleNotTheFolderName) {
  const plist::Dictionary renamed{{"Theme", "Other Title"}};
  const plist::Dictionary untitled{{"Author", "Someone"}};
  addTheme("Folder", &renamed);
  addTheme("Untitled", &untitled);
  addTheme("Bare", nullptr);
  setCurrent("Default");

  ASSERT_TRUE(chooseTheme("Folder"));
  EXPECT_EQ(current(), "Other Title");
  EXPECT_EQ(installedThemeRow("Folder", current()).background, RowBackground::Current);

  ASSERT_TRUE(chooseTheme("Untitled"));
  EXPECT_EQ(current(), "Theme Error!");

  EXPECT_FALSE(chooseTheme("Bare"));
  EXPECT_FALSE(chooseTheme("Missing"));
  EXPECT_EQ(current(), "Theme Error!");
}

TEST_F(ThemeFolderTest, OnlyPlainEntriesOfTheThemesFolderCount) {
  addTheme("Frost", nullptr);
  device_.makeFolder("/Library/Application Support/Kestrelgate Pro/Plugins");
  for (std::string_view name : {std::string_view(""), std::string_view("."), std::string_view(".."),
                                std::string_view("../Plugins"), std::string_view("Frost/"),
                                std::string_view("Frost/../Frost"), std::string_view("Missing"),
                                std::string_view("Frost\0x", 7)}) {
    EXPECT_FALSE(isThemeFolderEntry(name)) << name;
  }
  EXPECT_TRUE(isThemeFolderEntry("Frost"));
}

TEST_F(ThemeFolderTest, UninstallingResetsTheCurrentThemeOnlyWhenItIsTheFolder) {
  const plist::Dictionary frost{{"Theme", "Frost"}};
  const plist::Dictionary renamed{{"Theme", "Other Title"}};
  addTheme("Frost", &frost);
  addTheme("Folder", &renamed);
  device_.writeFile(themeFolderPath("Frost") + "/Power/lock.png");

  setCurrent("Other Title");
  EXPECT_EQ(removeTheme("Folder"), ThemeRemoval::Removed);
  EXPECT_FALSE(exists("Folder"));
  EXPECT_EQ(current(), "Other Title");

  setCurrent("Frost");
  EXPECT_EQ(removeTheme("Frost"), ThemeRemoval::Removed);
  EXPECT_FALSE(exists("Frost"));
  EXPECT_EQ(current(), "Default");
  EXPECT_TRUE(installedThemeFolders().empty());
}

TEST_F(ThemeFolderTest, AnUninstallOutsideTheThemesFolderChangesNothing) {
  addTheme("Frost", nullptr);
  const std::string plugins = "/Library/Application Support/Kestrelgate Pro/Plugins";
  device_.writeFile(plugins + "/Power.bundle/Info.plist");
  setCurrent("../Plugins");
  EXPECT_EQ(removeTheme("../Plugins"), ThemeRemoval::NotAThemeFolder);
  EXPECT_EQ(removeTheme(""), ThemeRemoval::NotAThemeFolder);
  EXPECT_TRUE(std::filesystem::exists(host(plugins + "/Power.bundle/Info.plist")));
  EXPECT_TRUE(exists("Frost"));
  EXPECT_EQ(current(), "../Plugins");

  // A theme entry that is a link goes alone; what it points at stays.
  std::filesystem::create_directory_symlink(host(plugins), host(themeFolderPath("Linked")));
  EXPECT_EQ(removeTheme("Linked"), ThemeRemoval::Removed);
  EXPECT_TRUE(std::filesystem::exists(host(plugins + "/Power.bundle/Info.plist")));
}

TEST_F(ThemeFolderTest, TheFeaturedThemeFillsEachMissingEntryWithItsDefault) {
  EXPECT_EQ(featuredThemeAddress(), kDefaultFeaturedThemeURL);
  ASSERT_TRUE(kg::shared::setSetting(kKestrelgateFeaturedThemeURL, "http://127.0.0.1:1/f"));
  EXPECT_EQ(featuredThemeAddress(), "http://127.0.0.1:1/f");

  auto unread = featuredThemeFrom(std::nullopt);
  EXPECT_FALSE(unread.previewAddress);
  EXPECT_EQ(unread.texts, ThemeTexts{});
  auto served = featuredThemeFrom(plist::Dictionary{
      {"Preview", "http://x.example/p.png"}, {"Theme", "Glow"}, {"Description", "Bright."}});
  EXPECT_EQ(served.previewAddress, "http://x.example/p.png");
  EXPECT_EQ(served.texts,
            (ThemeTexts{"Glow", "Unknown Author", "Bright.\n\n", "No Website / Copyright Info."}));
}

TEST(ThemeAuthorMail, TextsAndTheEscapedAddress) {
  EXPECT_EQ(authorMailSubject("Frost"), "Frost Theme");
  EXPECT_EQ(authorMailBody("1.0", "Default"),
            "--\n  Kestrelgate Pro v1.0\n  Current Theme: Default Theme\n--\n\n"
            "/* Your comments here. */");
  EXPECT_EQ(authorMailBody("1.0", std::nullopt),
            "--\n  Kestrelgate Pro v1.0\n  Current Theme: (null) Theme\n--\n\n"
            "/* Your comments here. */");

  struct Case {
    const char* email;
    const char* title;
    const char* address;
  };
  for (const Case& c : {
           Case{"ilse@frost.example", "Frost", "mailto:ilse@frost.example?subject=Frost"},
           Case{"a+b@x.example", "Blue Glass", "mailto:a%2Bb@x.example?subject=Blue%20Glass"},
           Case{"a@x.example", "Fr\xC3\xB8st", "mailto:a@x.example?subject=Fr%C3%B8st"},
           Case{"a@x.example,b@y.example?cc=c@z", "X&body=Hi#y",
                "mailto:a@x.example%2Cb@y.example%3Fcc%3Dc@z?subject=X%26body%3DHi%23y"},
       }) {
    EXPECT_EQ(authorMailtoAddress(c.email, c.title), c.address);
  }
}

}  // namespace

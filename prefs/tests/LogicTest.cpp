// The settings program's rules as plain functions: colours from text, the
// launch counter, and the rows of the main screen and the plugin manager.
#include <KGDeviceFiles/PlistFile.h>
#include <KGTesting/TemporaryDevice.h>
#include <Shared/Keys.h>
#include <Shared/Paths.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "logic/AboutTable.h"
#include "logic/HexColor.h"
#include "logic/LaunchCounter.h"
#include "logic/PluginManagerTable.h"
#include "logic/RootTable.h"
#include "logic/SiteTypes.h"
#include "logic/SupportMail.h"

namespace {

using kg::prefs::ColorComponents;

// Tests the settings program's rules as functions that turn text, numbers or a settings dictionary
// into what a screen shows. Colours, tables, site pages and mail texts are compared with literal
// expectations, often gathered into one list so that order and count are checked too. The launch
// counter and the plugin folder count work on real files, so those tests use a temporary device.
// Cases just outside a range or with damaged input show what the functions answer when there is
// nothing sensible to show. For colours, blanks at both ends and a 0x prefix are dropped, and
// exactly six characters must remain.
TEST(HexColorTest, SixDigitsWithOrWithoutTheirPrefix) {
  struct Case {
    std::string text;
    std::optional<ColorComponents> color;
  };
  const ColorComponents grey33{0x33 / 255.0, 0x33 / 255.0, 0x33 / 255.0, 1};
  for (const Case& c : std::vector<Case>{
           {"  ffd2d2\n", ColorComponents{1, 210 / 255.0, 210 / 255.0, 1}},
           {"\t333333\r\n", grey33},
           {"0x333333", grey33},
           {"0X333333", grey33},
           {"EDEDED", ColorComponents{0xed / 255.0, 0xed / 255.0, 0xed / 255.0, 1}},
           {"d2fed1", ColorComponents{0xd2 / 255.0, 0xfe / 255.0, 0xd1 / 255.0, 1}},
           {"0x33333", std::nullopt},
           {"33333", std::nullopt},
           {"#333333", std::nullopt},
           {"3333333", std::nullopt},
           {"", std::nullopt},
           {"0x", std::nullopt},
           // Pairs count as far as their leading digit goes.
           {"ZZ0000", ColorComponents{0, 0, 0, 1}},
           {"3Z00FF", ColorComponents{3 / 255.0, 0, 1, 1}},
       }) {
    EXPECT_EQ(kg::prefs::hexColorComponents(c.text), c.color) << '"' << c.text << '"';
  }
}

// The tests put a count in the main settings file, run the counter and read the file back, so they
// see what was stored as well as what was returned.
class LaunchCounterTest : public kg::testing::TemporaryDeviceTest {
 protected:
  void store(const plist::Value& count) {
    // A second key goes along with the count, so that a test can tell whether the counter keeps
    // the rest of the file.
    plist::Dictionary settings{{kg::shared::kKestrelgateEnableWidget, true}};
    settings[kg::shared::kKestrelgateViewAnnouncements] = count;
    ASSERT_TRUE(plist::writeFile(kg::shared::kMainSettingsPath, plist::Value(settings)));
  }
  plist::Value stored() {
    auto settings = plist::readDictionary(kg::shared::kMainSettingsPath);
    const plist::Value* value =
        plist::valueForKey(settings, kg::shared::kKestrelgateViewAnnouncements);
    // An absent count comes back as a text that no counter would store, which keeps it apart from
    // a stored 0.
    return value ? *value : plist::Value("(absent)");
  }
};

// The prompt is due at 10, 40, 70 and 100, then at each further ten up to 250. Going from -5 to
// 400 also shows that nothing is due at zero, below it or after 250.
TEST_F(LaunchCounterTest, PromptsAtTheListedCountsOnly) {
  const std::vector<std::int64_t> due = {10,  40,  70,  100, 110, 120, 130, 140, 150, 160,
                                         170, 180, 190, 200, 210, 220, 230, 240, 250};
  std::vector<std::int64_t> prompted;
  for (std::int64_t n = -5; n <= 400; ++n) {
    if (kg::prefs::announcementsPromptDue(n)) prompted.push_back(n);
  }
  EXPECT_EQ(prompted, due);
}

TEST_F(LaunchCounterTest, EachLaunchStoresOneMoreAndKeepsTheRest) {
  store(plist::Value(9));
  // The answer is the count before this launch, while the file gets one more: 9 is returned and 10
  // stored. The prompt listed for 10 therefore belongs to the next launch, which returns 10.
  EXPECT_EQ(kg::prefs::countLaunch(), 9);
  EXPECT_EQ(stored(), plist::Value(10));
  EXPECT_EQ(kg::prefs::countLaunch(), 10);
  EXPECT_EQ(stored(), plist::Value(11));
  EXPECT_TRUE(plist::boolForKey(plist::readDictionary(kg::shared::kMainSettingsPath),
                                kg::shared::kKestrelgateEnableWidget));

  // Non-numeric text reads as 0; a numeric one by its leading integer.
  store(plist::Value("soon"));
  EXPECT_EQ(kg::prefs::countLaunch(), 0);
  EXPECT_EQ(stored(), plist::Value(1));
  store(plist::Value("40"));
  EXPECT_EQ(kg::prefs::countLaunch(), 40);
  // The largest value cannot grow. It is returned and stored unchanged, because adding one would
  // overflow a signed integer.
  store(plist::Value(INT64_MAX));
  EXPECT_EQ(kg::prefs::countLaunch(), INT64_MAX);
  EXPECT_EQ(stored(), plist::Value(INT64_MAX));

  kg::prefs::resetLaunchCount();
  EXPECT_EQ(stored(), plist::Value(0));
}

TEST_F(LaunchCounterTest, AnUnreadableFileIsLeftAsItIs) {
  // No file exists yet. Neither counting nor resetting may create one, as it would hold the count
  // and none of the other settings.
  EXPECT_EQ(kg::prefs::countLaunch(), std::nullopt);
  kg::prefs::resetLaunchCount();
  EXPECT_FALSE(std::filesystem::exists(host(kg::shared::kMainSettingsPath)));
  // A file that is there but cannot be parsed must keep its bytes. Counting, resetting and storing
  // a switch all give up here, since writing would replace the whole file with just their own key.
  device_.writeFile(kg::shared::kMainSettingsPath, "not a property list");
  EXPECT_EQ(kg::prefs::countLaunch(), std::nullopt);
  kg::prefs::resetLaunchCount();
  EXPECT_FALSE(kg::prefs::storeSwitch(kg::prefs::kDotsSwitchTag, true));
  auto bytes = kg::readFileBytes(kg::shared::kMainSettingsPath);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "not a property list");
}

TEST(RootTableTest, SectionsRowsAndFooters) {
  std::vector<std::vector<std::string>> titles;
  std::vector<std::string> footers;
  for (int s = 0; s < kg::prefs::rootSectionCount(); ++s) {
    titles.emplace_back();
    for (int r = 0; r < kg::prefs::rootRowCount(s); ++r) {
      // Settings are empty and the plugin count is a stub, so the titles checked here depend on
      // neither.
      titles.back().push_back(kg::prefs::rootRow(s, r, {}, [] { return 0; }).title);
    }
    // One footer is collected for each section, empty ones included, so its place in the list is
    // the section number.
    footers.push_back(kg::prefs::rootFooter(s));
  }
  EXPECT_EQ(titles, (std::vector<std::vector<std::string>>{
                        {"Notification Center"},
                        {"Plugin Manager", "Current Plugin", "Remember Last Plugin"},
                        {"Theme", "Background"},
                        {"Confirmation Dialog"},
                        {"Bounce Effect"},
                        {"Page Dots"},
                        {"Show Loading HUD"},
                        {"About Kestrelgate Pro"}}));
  EXPECT_EQ(
      footers,
      (std::vector<std::string>{
          "Override the Notification Center settings.", "",
          "Optionally remove the widget background for a cleaner look.",
          "Show an alert dialog when tapping buttons.", "Remove the bounce effect when scrolling.",
          "Remove the page dot indicator.", "Show loading screen while plugins are loading.", ""}));
  // Sections run from 0 to 7, so 8 is the first that does not exist. A section or row outside the
  // table gives no rows or an empty title instead of failing.
  EXPECT_EQ(kg::prefs::rootRowCount(8), 0);
  EXPECT_EQ(kg::prefs::rootRow(0, 1, {}, [] { return 0; }).title, "");
}

TEST(RootTableTest, SwitchesShowTheirKeysAsStored) {
  struct Case {
    int section, row, tag;
    const char* key;
  };
  // Tags do not follow the order of the table: "Remember Last Plugin" is in section 1 but has tag
  // 5. A tag is what leads from a switch to its settings key, so both directions are checked here.
  for (const Case& c : std::vector<Case>{
           {0, 0, 0, "kKestrelgateEnableWidget"},
           {2, 1, 1, "kKestrelgateUseBackground"},
           {3, 0, 2, "kKestrelgateConfirmationDialog"},
           {4, 0, 3, "kKestrelgateBounceEffect"},
           {5, 0, 4, "kKestrelgateShowPageDotIndicators"},
           {1, 2, 5, "kKestrelgateRememberLastActivePage"},
           {6, 0, 6, "kKestrelgateShowLoadingHUD"},
       }) {
    // The key is a C string, so its text is compared and not its address.
    EXPECT_STREQ(kg::prefs::switchKeyForTag(c.tag), c.key);
    for (bool on : {false, true}) {
      auto row = kg::prefs::rootRow(c.section, c.row, {{c.key, on}}, [] { return 0; });
      EXPECT_EQ(row.switchTag, c.tag) << c.key;
      EXPECT_EQ(row.switchOn, on) << c.key;
      EXPECT_FALSE(row.highlights) << c.key;
    }
    // A key that is absent shows its switch as off.
    EXPECT_FALSE(kg::prefs::rootRow(c.section, c.row, {}, [] { return 0; }).switchOn) << c.key;
  }
  // Tags run from 0 to 6. Beyond either end the answer is null, which a caller has to check before
  // using it as a key.
  EXPECT_EQ(kg::prefs::switchKeyForTag(7), nullptr);
  EXPECT_EQ(kg::prefs::switchKeyForTag(-1), nullptr);
}

TEST(RootTableTest, DetailsAndTheBadge) {
  int listings = 0;
  // Stands in for listing the plugins folder and notes each call, so the test can tell when the
  // row asks for the count.
  auto count = [&] {
    ++listings;
    return 4;
  };
  auto none = kg::prefs::rootRow(1, 1, {}, count);
  EXPECT_EQ(none.detail, "None");
  EXPECT_EQ(kg::prefs::rootRow(1, 1, {{"kKestrelgateLastActivePageName", "Comm"}}, count).detail,
            "Comm");
  EXPECT_EQ(kg::prefs::rootRow(2, 0, {{"kKestrelgateCurrentTheme", "Frost"}}, count).detail,
            "Frost");
  EXPECT_EQ(kg::prefs::rootRow(2, 0, {}, count).detail, "");
  EXPECT_EQ(kg::prefs::rootRow(1, 0, {}, count).badge, std::nullopt);
  EXPECT_EQ(kg::prefs::rootRow(1, 0, {{"kKestrelgateShowPluginCount", false}}, count).badge,
            std::nullopt);
  // Nothing so far needed the folder: other rows do not show the count, and the badge row skips it
  // when its key is absent or false. Only with the key set to true is the count fetched, once.
  EXPECT_EQ(listings, 0);
  EXPECT_EQ(kg::prefs::rootRow(1, 0, {{"kKestrelgateShowPluginCount", true}}, count).badge, "4");
  EXPECT_EQ(listings, 1);
}

class PluginsFolderTest : public kg::testing::TemporaryDeviceTest {};

TEST_F(PluginsFolderTest, EveryEntryCounts) {
  // The folder does not exist yet, and that counts as empty instead of an error.
  EXPECT_EQ(kg::prefs::pluginsFolderEntryCount(), 0);
  const std::string plugins = std::string(kg::shared::kSupportFolder) + "/Plugins/";
  for (const char* bundle : {"A.bundle", "B.bundle", "C.bundle"}) {
    device_.makeFolder(plugins + bundle);
  }
  // A plain file counts like a bundle, so three bundles and this one make 4.
  device_.writeFile(plugins + "notes.txt");
  EXPECT_EQ(kg::prefs::pluginsFolderEntryCount(), 4);
}

TEST(PluginManagerTableTest, RowsAndCameraDetails) {
  std::vector<std::string> rows;
  for (int s = 0; s < kg::prefs::pluginManagerSectionCount(); ++s) {
    for (int r = 0; r < kg::prefs::pluginManagerRowCount(s); ++r) {
      // Empty settings bring out the fallbacks: Photo for the mode and Camera (Default) for the
      // app.
      auto row = kg::prefs::pluginManagerRow(s, r, {});
      rows.push_back(kg::prefs::pluginManagerHeader(s) + "|" + row.title + "|" + row.detail);
    }
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"|More Plugins|", "|Plugin Order|",
                                            "|Plugin Preferences|", "Lumisnap|Camera Mode|Photo",
                                            "Lumisnap|Camera App|Camera (Default)"}));
  struct Case {
    plist::Value mode;
    const char* shown;
  };
  // Only 1 reads as Video here; 0 and the out-of-range 2 and -1 all read as Photo. The camera mode
  // screen differs, as it checks neither of its rows for a 2.
  for (const Case& c : std::vector<Case>{{plist::Value(1), "Video"},
                                         {plist::Value(0), "Photo"},
                                         {plist::Value(2), "Photo"},
                                         {plist::Value(-1), "Photo"}}) {
    EXPECT_EQ(kg::prefs::pluginManagerRow(3, 0, {{"kKestrelgateCameraMode", c.mode}}).detail,
              c.shown);
  }
  EXPECT_EQ(kg::prefs::pluginManagerRow(3, 1, {{"kKestrelgateCameraApp", "Snap"}}).detail, "Snap");
}

// Sample links with made-up names. Its site dictionary has four words, which lets the tests tell a
// word that has an address from one that has a title alone.
kg::prefs::ProgramLinks testLinks() {
  return kg::prefs::programLinks({
      {"MakerName", "Maker"},
      {"MakerHandle", "@maker"},
      {"ProductHandle", "@product"},
      {"MakerWebAddress", "http://maker.example/"},
      {"RightsNotice", "(c) 2012 Maker"},
      {"Sites", plist::Dictionary{{"twitter", "http://a.example/maker"},
                                  {"twitter2", "http://a.example/product"},
                                  {"featured", "http://a.example/featured"},
                                  {"announcements", "http://a.example/news"}}},
  });
}

TEST(SiteTypesTest, TitlesAndPagesByWord) {
  using kg::prefs::SitePage;
  const auto links = testLinks();
  struct Case {
    const char* type;
    SitePage page;
  };
  // The first four words have an address in the sample links. The next seven are known by title
  // but have none there, so their address is empty. The last three are unknown, "Featured" because
  // of its capital letter, and fall back to the address of "twitter" without a title.
  for (const Case& c : std::vector<Case>{
           {"twitter", {"@maker", "http://a.example/maker"}},
           {"twitter2", {"@product", "http://a.example/product"}},
           {"featured", {"Featured Themes", "http://a.example/featured"}},
           {"announcements", {"Announcements", "http://a.example/news"}},
           {"depiction", {"Cydia Depiction", ""}},
           {"appsby", {"Apps", ""}},
           {"mobileaccount", {"Mobile Account", ""}},
           {"like", {"Show Support!", ""}},
           {"donate", {"Thank You!", ""}},
           {"helpwiththemes", {"Themes Help", ""}},
           {"more_plugins", {"More Plugins", ""}},
           // Exact words only; anything else is the maker's page untitled.
           {"Featured", {"", "http://a.example/maker"}},
           {"", {"", "http://a.example/maker"}},
           {"nonsense", {"", "http://a.example/maker"}},
       }) {
    EXPECT_EQ(kg::prefs::sitePage(c.type, links), c.page) << c.type;
  }
}

TEST(AboutTableTest, RowsAndTheFooterWithTheVersion) {
  const auto links = testLinks();
  std::vector<std::string> rows;
  for (const auto& row : kg::prefs::aboutRows(links)) {
    // The site type is the word that the site page lookup takes, so a wrong one here would open
    // another page without changing how the row looks.
    rows.push_back(row.text + "|" + row.image + "|" + row.siteType);
  }
  EXPECT_EQ(rows,
            (std::vector<std::string>{
                "Follow @maker|twitter.png|twitter", "Follow @product|twitter.png|twitter2",
                "Announcements|announce.png|announcements", "Cydia Depiction|cydia.png|depiction",
                "Mobile Account|accounts.png|mobileaccount", "Apps by Maker|appsby.png|appsby"}));
  // The version is put in after the "v", and the space before the first line break is part of the
  // expected text.
  EXPECT_EQ(kg::prefs::aboutFooter("2.5", links),
            "Kestrelgate Pro v2.5 \n(c) 2012 Maker\nhttp://maker.example/");
}

TEST(SupportMailTest, BodyAddressAndResults) {
  // Dashes are taken out and nothing else changes; an identifier without dashes comes back as it
  // was.
  EXPECT_EQ(kg::prefs::deviceIDFrom("1F2E-3D4C-5B6A"), "1F2E3D4C5B6A");
  EXPECT_EQ(kg::prefs::deviceIDFrom("0123456789abcdef"), "0123456789abcdef");
  EXPECT_EQ(kg::prefs::deviceOSText("iPhone", "5.0.1"), "iPhone OS 5.0.1");
  const std::string body = kg::prefs::supportMailBody("1.0", "iPhone OS 5.0.1", "ABC");
  EXPECT_EQ(body,
            "--\n  Kestrelgate Pro v1.0\n  Device OS: iPhone OS 5.0.1\n  Device ID: ABC\n--\n\n/* "
            "Your message here. */");
  EXPECT_EQ(kg::prefs::supportMailtoAddress("help@maker.example", "Hi & bye", "a=b\n\u00e9"),
            "mailto:help@maker.example?subject=Hi%20%26%20bye&body=a%3Db%0A%C3%A9");
  std::vector<std::string> results;
  // Codes 0 to 3 have texts of their own. Any other code tried here, above the range or negative,
  // reads as not sent.
  for (int r : {0, 1, 2, 3, 4, 7, -1}) results.push_back(kg::prefs::mailResultText(r));
  EXPECT_EQ(results, (std::vector<std::string>{"message canceled", "message saved", "message sent",
                                               "message failed", "message not sent",
                                               "message not sent", "message not sent"}));
}

TEST(AboutTableTest, ButtonsShareTheBandWithEvenMargins) {
  using kg::prefs::AboutButtonFrame;
  // Of 320 points, 10 go to the margin on each side and 10 to each of the two gaps, which leaves
  // 280 for three buttons. The second starts after the margin, one button and one gap, at 20 + 280
  // / 3, and the third at 30 + 560 / 3.
  EXPECT_EQ(kg::prefs::aboutButtonFrames(320, 10, 3),
            (std::vector<AboutButtonFrame>{{10, 10, 280 / 3.0, 40},
                                           {20 + 280 / 3.0, 10, 280 / 3.0, 40},
                                           {30 + 560 / 3.0, 10, 280 / 3.0, 40}}));
  // The 40 points of a button with 10 above and 10 below.
  EXPECT_EQ(kg::prefs::aboutButtonsHeight(), 60);
  // A tablet's rows stand 45 points in; the gaps stay 10.
  EXPECT_EQ(kg::prefs::aboutButtonFrames(768, 45, 3)[2],
            (AboutButtonFrame{45 + 2 * (658 / 3.0 + 10), 10, 658 / 3.0, 40}));
  // No buttons means no frames, so a count of zero is allowed and never ends up as a divisor in a
  // result.
  EXPECT_TRUE(kg::prefs::aboutButtonFrames(320, 10, 0).empty());
}

}  // namespace

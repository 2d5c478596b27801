// The settings program on a booted device with the real assistant in
// SpringBoard: its launch, the main screen and the plugin manager.
#include <Shared/Keys.h>
#include <Shared/Notifications.h>
#include <Shared/Paths.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>

#include "PrefsOnDevice.h"

namespace {

namespace fs = std::filesystem;
using kg::prefs::testing::Json;
using kg::prefs::testing::PrefsOnDevice;

const std::string kPlugins = std::string(kg::shared::kSupportFolder) + "/Plugins/";

fs::path testPayload() {
  return std::getenv("KG_TEST_PAYLOAD_DIR");
}

class MainScreenTest : public PrefsOnDevice {};

TEST_F(MainScreenTest, LaunchRegistersANewBundleAndShowsTheMainScreen) {
  boot();
  std::string home = run({"dump", "--text", "--target", "springboard"}).out;
  EXPECT_NE(home.find("button image /Applications/KestrelgatePrefs.app/icon"), std::string::npos)
      << home;
  EXPECT_NE(home.find("label \"Kestrelgate\""), std::string::npos) << home;
  device->copyIntoDevice(testPayload() / (kPlugins.substr(1) + "TestPageA.bundle"),
                         kPlugins + "TestPageA.bundle");
  device->clearLog();
  launch();
  EXPECT_TRUE(device->waitFor(kg::testing::logLine("Adding Disabled: TestPageA")));
  std::string text = screenText();
  for (const char* shown :
       {"navigation bar \"Kestrelgate Pro\"", "cell \"Notification Center\" [switch on]",
        "cell \"Plugin Manager\" disclosure", "cell \"Current Plugin\" \"None\"",
        "cell \"Remember Last Plugin\" [switch off]", "cell \"Theme\" \"Default\" disclosure",
        "cell \"Background\" [switch on]",
        "footer \"Override the Notification Center settings.\""}) {
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in\n" << text;
  }
  snapshot("prefs-main-screen");
}

// The widget's root view in Notification Center; nothing when it has no row.
std::optional<Json> widgetView(const Json& window) {
  const auto& rows = window.array("subviews");
  if (rows.empty() || rows.front().array("subviews").empty()) return std::nullopt;
  return rows.front().array("subviews").front();
}

TEST_F(MainScreenTest, EachSwitchStoresItsKeyAndTheWidgetShowsItAtTheNextOpening) {
  boot();
  launch();
  struct Case {
    int section, row;
    const char* title;
    const char* key;
    bool stored;
  };
  // Each row is found by its title, up or down the table, and scrolled to.
  for (const Case& c : std::vector<Case>{
           {2, 1, "Background", "kKestrelgateUseBackground", false},
           {5, 0, "Page Dots", "kKestrelgateShowPageDotIndicators", true},
           {4, 0, "Bounce Effect", "kKestrelgateBounceEffect", true},
           {3, 0, "Confirmation Dialog", "kKestrelgateConfirmationDialog", false},
           {1, 2, "Remember Last Plugin", "kKestrelgateRememberLastActivePage", true},
           {6, 0, "Show Loading HUD", "kKestrelgateShowLoadingHUD", true},
       }) {
    toggle(c.title);
    EXPECT_EQ(setting(c.key), plist::Value(c.stored)) << c.title;
    std::string shown = std::string("\"") + c.title + "\" [switch " + (c.stored ? "on]" : "off]");
    EXPECT_NE(screenText().find(shown), std::string::npos) << shown;
  }

  run({"nc", "open"});
  Json window = dump();
  auto widget = widgetView(window);
  ASSERT_TRUE(widget);
  auto has = [&](const std::function<bool(const Json&)>& match) {
    return !views(*widget, match).empty();
  };
  EXPECT_FALSE(has([](const Json& v) {
    return v.text("class") == "UIImageView" && v.get("image") &&
           v.get("image")->text("path").find("WeeAppBackground") != std::string::npos;
  })) << "no background";
  EXPECT_TRUE(has([](const Json& v) {
    return v.text("class") == "UIPageControl" && !v.flag("hidden");
  })) << "dots shown";
  EXPECT_TRUE(has([](const Json& v) {
    return v.text("class") == "UIScrollView" && v.flag("bounces") &&
           v.numbers("frame").size() == 4 && v.numbers("frame")[3] == 100;
  })) << "the strip bounces";
  EXPECT_TRUE(has([](const Json& v) { return v.text("text") == "loading, please wait..."; }))
      << "the loading screen";
  run({"nc", "close"});

  toggle("Notification Center");
  EXPECT_EQ(setting("kKestrelgateEnableWidget"), plist::Value(false));
  run({"nc", "open"});
  EXPECT_FALSE(widgetView(dump())) << "no widget";
}

TEST_F(MainScreenTest, AfterTurningAndTurningBackTheRowsFitAndASwitchStillStores) {
  boot();
  launch();
  auto rowsFitTheTable = [&](double width) {
    Json window = dump();
    auto tables = viewsOfClass(window, "UITableView");
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0].width(), width);
    auto cells = viewsOfClass(window, "UITableViewCell");
    ASSERT_FALSE(cells.empty());
    // Grouped rows stand ten points in from each side.
    for (const auto& cell : cells) EXPECT_EQ(cell.width(), width - 20) << cell.json->text("class");
  };
  run({"rotate", "3"});
  rowsFitTheTable(480);
  run({"rotate", "1"});
  rowsFitTheTable(320);
  toggle("Notification Center");
  EXPECT_EQ(setting("kKestrelgateEnableWidget"), plist::Value(false));
}

// A touch that would change nothing is refused with its reason.
TEST_F(MainScreenTest, TouchesThatReachNothingSayWhy) {
  boot();
  launch();
  struct Case {
    std::vector<std::string> words;
    const char* says;
  };
  for (const Case& c : std::vector<Case>{
           {{"tap", "9999", "9999"}, "The point (9999, 9999) lies outside the screen (320 x 480)."},
           {{"tap", "-5", "10"}, "The point (-5, 10) lies outside the screen (320 x 480)."},
           {{"press", "400", "10", "1"}, "lies outside the screen"},
           {{"key", "tab"}, "Nothing on screen takes text"},
           {{"tap-text", "No Such Row"}, "Nothing on screen shows \"No Such Row\"."},
       }) {
    auto r = device->kgsim(c.words);
    EXPECT_EQ(r.status, 1) << c.words[0] << ": " << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
}

TEST_F(MainScreenTest, CurrentPluginAndTheCountBadge) {
  boot();
  run({"nc", "open"});
  run({"drag", "250", "70", "50", "70"});
  run({"nc", "close"});
  auto enabled = plistAt(kg::shared::kEnabledListPath);
  ASSERT_TRUE(enabled && enabled->asArray() && enabled->asArray()->size() > 1);
  std::string secondPage = *(*enabled->asArray())[1].asString();
  ASSERT_EQ(setting("kKestrelgateLastActivePageName"), plist::Value(secondPage));

  // Three bundles and a stray file.
  device->writeFile(kPlugins + "notes.txt");
  std::filesystem::remove_all(device->host(kPlugins + "Vitals.bundle"));
  setSetting("kKestrelgateShowPluginCount", "bool", "true");
  launch();
  std::string text = screenText();
  EXPECT_NE(text.find("cell \"Current Plugin\" \"" + secondPage + "\""), std::string::npos) << text;
  Json window = dump();
  auto badges = views(
      window, [](const Json& v) { return v.text("class") == "UILabel" && v.text("text") == "4"; });
  ASSERT_EQ(badges.size(), 1u) << text;
  EXPECT_EQ(badges[0].json->numbers("frame"), (std::vector<double>{235, 9.5, 40, 25}));
  quit();

  removeSetting("kKestrelgateLastActivePageName");
  removeSetting("kKestrelgateShowPluginCount");
  launch();
  text = screenText();
  EXPECT_NE(text.find("cell \"Current Plugin\" \"None\""), std::string::npos) << text;
  EXPECT_TRUE(views(dump(), [](const Json& v) {
                return v.text("class") == "UILabel" && v.text("text") == "4";
              }).empty());
}

TEST_F(MainScreenTest, OnATabletTheBadgeStaysInItsRowBeforeTheDisclosure) {
  boot("iPad2,1");
  setSetting("kKestrelgateShowPluginCount", "bool", "true");
  launch();
  Json window = dump();
  auto badges = views(
      window, [](const Json& v) { return v.text("class") == "UILabel" && v.text("text") == "4"; });
  auto rows = views(window, [](const Json& v) {
    return v.text("class") == "UITableViewCell" && v.get("section") && v.number("section") == 1 &&
           v.number("row") == 0;
  });
  ASSERT_EQ(badges.size(), 1u);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_GT(badges[0].x, rows[0].x);
  // The disclosure indicator's chevron begins 22 points from the row's end.
  EXPECT_LE(badges[0].x + badges[0].width(), rows[0].x + rows[0].width() - 22);
}

TEST_F(MainScreenTest, LeavingPostsReloadSettingsAndComingBackRedrawsFromTheFile) {
  boot();
  kg::prefs::testing::DarwinCounter posts({kg::shared::kReloadSettingsNotification});
  launch();
  EXPECT_EQ(posts.received(kg::shared::kReloadSettingsNotification), 0);
  home();
  EXPECT_TRUE(posts.waitFor(kg::shared::kReloadSettingsNotification));
  // Changed while the program is away, on a row in view: only the reload
  // that coming back asks for redraws it.
  setSetting("kKestrelgateUseBackground", "bool", "false");
  launch();
  EXPECT_NE(screenText().find("\"Background\" [switch off]"), std::string::npos);
  posts.reset();
  quit();
  EXPECT_TRUE(posts.waitFor(kg::shared::kReloadSettingsNotification));
}

TEST_F(MainScreenTest, PluginManagerRowsAndTheTestButtonOnAPhone) {
  boot();
  setSetting(kg::shared::kKestrelgateCameraMode, "integer", "1");
  launch();
  tapText("Plugin Manager");
  std::string text = screenText();
  for (const char* shown :
       {"navigation bar \"Plugin Manager\"", "\"Test\"", "\"Back\"",
        "cell \"More Plugins\" disclosure", "cell \"Plugin Order\" disclosure",
        "cell \"Plugin Preferences\" disclosure", "cell \"Camera Mode\" \"Video\" disclosure",
        "cell \"Camera App\" \"Camera (Default)\" disclosure", "\"Lumisnap\""}) {
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in\n" << text;
  }
  snapshot("prefs-plugin-manager");
  // Changed by another process while a screen above is shown: coming back
  // shows the file as it is now.
  tapText("Plugin Order");
  setSetting(kg::shared::kKestrelgateCameraMode, "integer", "0");
  setSetting(kg::shared::kKestrelgateCameraApp, "string", "com.example.cam");
  back();
  text = screenText();
  EXPECT_NE(text.find("cell \"Camera Mode\" \"Photo\" disclosure"), std::string::npos) << text;
  EXPECT_NE(text.find("cell \"Camera App\" \"com.example.cam\" disclosure"), std::string::npos)
      << text;
  back();
  EXPECT_NE(screenText().find("navigation bar \"Kestrelgate Pro\""), std::string::npos);
}

TEST_F(MainScreenTest, NoTestButtonOnATablet) {
  boot("iPad2,1");
  launch();
  tapText("Plugin Manager");
  std::string text = screenText();
  EXPECT_NE(text.find("navigation bar \"Plugin Manager\""), std::string::npos) << text;
  EXPECT_EQ(text.find("\"Test\""), std::string::npos) << text;
}

}  // namespace

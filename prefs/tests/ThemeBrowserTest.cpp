// The theme browser on a booted device, driven through the program verbs:
// choosing a theme and what the widget's pages then draw, uninstalling, the
// "No Themes" label and the featured theme served on loopback.
#include <KGDevice/Profile.h>
#include <KGTesting/LoopbackServer.h>
#include <Shared/Keys.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "PrefsOnDevice.h"
#include "logic/FeaturedTheme.h"
#include "logic/ThemeDescription.h"

namespace {

using kg::prefs::themeDescriptionPath;
using kg::prefs::themeFolderPath;
using kg::prefs::testing::PrefsOnDevice;
using kg::testing::Json;
using kg::testing::LoopbackServer;

// One row of the browser as `dump --text` shows it.
struct ThemeRow {
  std::string line;
  double centerX = 0, centerY = 0, right = 0;
  bool has(const std::string& text) const { return line.find(text) != std::string::npos; }
  bool green() const { return has("background d2fed1"); }
  bool red() const { return has("background ffd2d2"); }
};

std::vector<ThemeRow> themeRows(const std::string& screen) {
  std::vector<ThemeRow> rows;
  std::istringstream lines(screen);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("theme ")) continue;
    ThemeRow row{line};
    double x, y, w, h;
    if (auto at = line.rfind(" at (");
        at != std::string::npos &&
        std::sscanf(line.c_str() + at, " at (%lf, %lf, %lf, %lf)", &x, &y, &w, &h) == 4) {
      row.centerX = x + w / 2;
      row.centerY = y + h / 2;
      row.right = x + w;
    }
    rows.push_back(row);
  }
  // Lines come in drawing order, which reuse shuffles: put them in screen order.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const ThemeRow& a, const ThemeRow& b) { return a.centerY < b.centerY; });
  return rows;
}

std::string bytesOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ThemeBrowserTest : public PrefsOnDevice {
 protected:
  // What is on screen once `ready` holds for it, within a bound: the list
  // arrives from a background thread, and an opened address from SpringBoard.
  std::string waitForScreen(const std::function<bool(const std::string&)>& ready) {
    const auto deadline = std::chrono::steady_clock::now() + kg::testing::kWaitBound;
    std::string screen;
    do {
      screen = screenText();
      if (ready(screen)) return screen;
    } while (std::chrono::steady_clock::now() < deadline);
    ADD_FAILURE() << "the screen never showed what was waited for:\n" << screen;
    return screen;
  }

  // The browser's rows once `ready` holds for them.
  std::vector<ThemeRow> waitForRows(const std::function<bool(const std::vector<ThemeRow>&)>& ready,
                                    std::string* screenOut = nullptr) {
    std::string screen =
        waitForScreen([&](const std::string& shown) { return ready(themeRows(shown)); });
    if (screenOut) *screenOut = screen;
    return ready(themeRows(screen)) ? themeRows(screen) : std::vector<ThemeRow>{};
  }

  void tapDetailButton(const ThemeRow& row) {
    run({"tap", std::to_string(row.right - 20), std::to_string(row.centerY)});
  }

  // The installed rows (the featured row comes first on screen).
  std::vector<ThemeRow> installedRows(size_t count) {
    auto rows = waitForRows([&](const auto& rows) { return rows.size() == count + 1; });
    if (!rows.empty()) rows.erase(rows.begin());
    return rows;
  }

  // The installed row showing the title, by its place in the section.
  int rowIndex(const std::vector<ThemeRow>& rows, const std::string& title) {
    for (size_t i = 0; i < rows.size(); ++i) {
      if (rows[i].has("theme \"" + title + "\"")) return static_cast<int>(i);
    }
    ADD_FAILURE() << "no row titled " << title;
    return -1;
  }

  void openBrowser() {
    launch();
    tapText("Theme");
  }

  void uninstall(int row) {
    run({"swipe-delete", "1", std::to_string(row)});
    const Json tree = dump();
    auto alert = visibleAlert(tree);
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->json->text("title"), "Uninstall Theme?");
    tapText("Uninstall");
  }

  std::string currentTheme() {
    return setting(kg::shared::kKestrelgateCurrentTheme).stringValue().value_or("(none)");
  }

  bool exists(const std::string& folder) {
    return std::filesystem::exists(device->host(themeFolderPath(folder)));
  }
};

TEST_F(ThemeBrowserTest, ChoosingTheSecondThemeMarksItAndThePagesDrawItsImages) {
  // A folder without a description: red, and it cannot be chosen.
  boot("iPhone3,1",
       [](kg::testing::TemporaryDevice& device) { device.makeFolder(themeFolderPath("Sketch")); });
  openBrowser();
  auto rows = installedRows(3);
  ASSERT_EQ(rows.size(), 3u);
  const int defaultRow = rowIndex(rows, "Default");
  const int frost = rowIndex(rows, "Frost");
  const int sketch = rowIndex(rows, "Untitled Theme");
  ASSERT_TRUE(defaultRow >= 0 && frost >= 0 && sketch >= 0);
  EXPECT_TRUE(rows[defaultRow].green()) << rows[defaultRow].line;
  EXPECT_TRUE(rows[sketch].red()) << rows[sketch].line;
  EXPECT_FALSE(rows[frost].green() || rows[frost].red()) << rows[frost].line;
  snapshot("theme-browser");

  tapRow(1, sketch);
  EXPECT_EQ(currentTheme(), "Default");
  tapRow(1, frost);
  rows =
      waitForRows([&](const auto& shown) { return shown.size() == 4 && shown[frost + 1].green(); });
  EXPECT_EQ(currentTheme(), "Frost");
  ASSERT_EQ(rows.size(), 4u);
  // The row that was green, reused or not, shows its own plain background.
  EXPECT_FALSE(rows[defaultRow + 1].green()) << rows[defaultRow + 1].line;
  EXPECT_TRUE(rows[sketch + 1].red()) << rows[sketch + 1].line;

  run({"nc", "open"});
  auto tree = dump();
  std::map<std::string, int> frostImages;
  for (const auto& button : viewsOfClass(tree, "UIButton")) {
    const Json* image = button.json->get("image");
    const std::string path = image ? image->text("path") : "";
    if (path.find("/Themes/") == std::string::npos) continue;
    EXPECT_NE(path.find("/Themes/Frost/"), std::string::npos) << path;
    for (const char* plugin : {"Power", "Comm", "Lumisnap"}) {
      if (path.find(std::string("/Themes/Frost/") + plugin + "/") != std::string::npos) {
        ++frostImages[plugin];
      }
    }
  }
  for (const char* plugin : {"Power", "Comm", "Lumisnap"}) {
    EXPECT_GT(frostImages[plugin], 0) << plugin << " draws no Frost image";
  }
}

TEST_F(ThemeBrowserTest, AThemeIsStoredByTitleAndUninstallingItLeavesTheCurrentTheme) {
  boot("iPhone3,1", [](kg::testing::TemporaryDevice& device) {
    device.writeFile(themeDescriptionPath("Folder"),
                     "<plist><dict><key>Theme</key><string>Glass</string></dict></plist>");
  });
  openBrowser();
  auto rows = installedRows(3);
  const int folder = rowIndex(rows, "Glass");
  ASSERT_GE(folder, 0);
  tapRow(1, folder);
  waitForRows([&](const auto& shown) {
    return shown.size() == 4 && shown[static_cast<size_t>(folder) + 1].green();
  });
  EXPECT_EQ(currentTheme(), "Glass");

  uninstall(folder);
  rows = installedRows(2);
  EXPECT_FALSE(exists("Folder"));
  EXPECT_EQ(currentTheme(), "Glass");
  for (const auto& row : rows) EXPECT_FALSE(row.green()) << row.line;
}

TEST_F(ThemeBrowserTest, UninstallingTheCurrentThemeGoesBackToDefault) {
  boot();
  setSetting(kg::shared::kKestrelgateCurrentTheme, "string", "Frost");
  openBrowser();
  auto rows = installedRows(2);
  const int frost = rowIndex(rows, "Frost");
  ASSERT_GE(frost, 0);
  EXPECT_TRUE(rows[static_cast<size_t>(frost)].green());

  uninstall(frost);
  rows = installedRows(1);
  EXPECT_FALSE(exists("Frost"));
  EXPECT_EQ(currentTheme(), "Default");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_TRUE(rows[0].green()) << rows[0].line;
}

TEST_F(ThemeBrowserTest, UninstallingTheLastThemeShowsNoThemesUntilOneIsListedAgain) {
  boot("iPhone3,1", [](kg::testing::TemporaryDevice& device) {
    std::filesystem::remove_all(device.host(themeFolderPath("Frost")));
  });
  openBrowser();
  installedRows(1);
  EXPECT_EQ(screenText().find("\"No Themes\""), std::string::npos);

  uninstall(0);
  std::string screen;
  waitForRows([](const auto& shown) { return shown.size() == 1; }, &screen);
  EXPECT_NE(screen.find("\"No Themes\""), std::string::npos) << screen;
  EXPECT_FALSE(exists("Default"));

  device->makeFolder(themeFolderPath("Fresh"));
  back();
  tapText("Theme");
  waitForRows([](const auto& shown) { return shown.size() == 2; }, &screen);
  EXPECT_EQ(screen.find("\"No Themes\""), std::string::npos) << screen;
}

TEST_F(ThemeBrowserTest, HelpAndTheFeaturedRowOpenTheirPages) {
  boot();
  openBrowser();
  installedRows(2);
  tapText("Help");
  std::string screen = waitForScreen([](const std::string& shown) {
    return shown.find("navigation bar \"Themes Help\"") != std::string::npos;
  });
  EXPECT_NE(screen.find("back button \"Themes\""), std::string::npos) << screen;
  back();
  installedRows(2);
  tapRow(0, 0);
  waitForScreen([](const std::string& shown) {
    return shown.find("navigation bar \"Featured Themes\"") != std::string::npos;
  });
}

TEST_F(ThemeBrowserTest, WritingToTheAuthorFillsTheComposerAndReportsItsResult) {
  boot();
  openBrowser();
  auto rows = installedRows(2);
  const int frost = rowIndex(rows, "Frost");
  ASSERT_GE(frost, 0);
  ASSERT_TRUE(rows[frost].has("detail button")) << rows[frost].line;
  EXPECT_FALSE(rows[1 - frost].has("detail button")) << rows[1 - frost].line;

  tapDetailButton(rows[frost]);
  std::string screen = screenText();
  for (const char* shown :
       {"text field \"ilse@frost-themes.example\"", "text field \"Frost Theme\"",
        "body \"--\\n  Kestrelgate Pro v1.0\\n  Current Theme: Default Theme\\n--\\n\\n"
        "/* Your comments here. */\""}) {
    EXPECT_NE(screen.find(shown), std::string::npos) << shown << " in\n" << screen;
  }

  run({"mail", "send"});
  screen = screenText();
  EXPECT_EQ(screen.find("mail composer"), std::string::npos) << screen;
  EXPECT_NE(screen.find("sheet \"message sent\""), std::string::npos) << screen;
  advance(1.5);
  EXPECT_EQ(screenText().find("sheet "), std::string::npos);
  EXPECT_NE(run({"mail", "list"}).out.find("ilse@frost-themes.example\tFrost Theme"),
            std::string::npos);
}

TEST_F(ThemeBrowserTest, WithoutAMailAccountTheAuthorsAddressGoesToTheMailProgram) {
  // The title would end the subject and start a field of its own unescaped.
  boot("iPhone3,1", [](kg::testing::TemporaryDevice& device) {
    device.writeFile(themeDescriptionPath("Glass"),
                     "<plist><dict><key>Theme</key><string>Glass &amp;body=x</string>"
                     "<key>Email</key><string>noor@glass.example</string></dict></plist>");
  });
  run({"plist", "set", kg::device::kProfilePath, "CanSendMail", "bool", "false"});
  openBrowser();
  auto rows = installedRows(3);
  const int glass = rowIndex(rows, "Glass &body=x");
  ASSERT_GE(glass, 0);
  tapDetailButton(rows[glass]);
  std::string screen = waitForScreen(
      [](const std::string& shown) { return shown.find("mail composer") != std::string::npos; });
  EXPECT_NE(screen.find("text field \"noor@glass.example\""), std::string::npos) << screen;
  EXPECT_NE(screen.find("text field \"Glass &body=x\""), std::string::npos) << screen;
  EXPECT_NE(screen.find("body \"\""), std::string::npos) << screen;
}

TEST_F(ThemeBrowserTest, TheFeaturedThemeServedOnLoopbackShowsEveryEntryAndItsPreview) {
  boot();
  LoopbackServer server;
  server.serve("/preview.png", bytesOf(device->host(kg::prefs::themePreviewPath("Frost"))),
               "image/png");
  server.serve("/featured.plist",
               "<plist><dict>"
               "<key>Preview</key><string>" +
                   server.url("/preview.png") +
                   "</string>"
                   "<key>Theme</key><string>Aurora</string>"
                   "<key>Author</key><string>Noor Vale</string>"
                   "<key>Description</key><string>Soft light.</string>"
                   "<key>Website</key><string>aurora.example</string>"
                   "</dict></plist>",
               "application/x-plist");
  setSetting(kg::prefs::kKestrelgateFeaturedThemeURL, "string", server.url("/featured.plist"));
  openBrowser();
  auto rows = waitForRows([](const auto& shown) { return shown.size() == 3; });
  ASSERT_FALSE(rows.empty());
  EXPECT_TRUE(rows[0].has(
      "theme \"Aurora\" \"Noor Vale\" \"Soft light.\\n\\n\" \"aurora.example\" preview 196x72"))
      << rows[0].line;
  EXPECT_TRUE(rows[0].has("disclosure")) << rows[0].line;
  snapshot("theme-browser-featured");
}

TEST_F(ThemeBrowserTest, AnUnreadableFeaturedThemeShowsTheDefaults) {
  boot();
  LoopbackServer server;
  server.sendGarbage("/junk");
  server.neverAnswer("/hang");
  const std::string defaults =
      "theme \"Untitled Theme\" \"Unknown Author\" \"No description given.\\n\\n\" "
      "\"No Website / Copyright Info.\" preview none";
  for (const std::string& address :
       {server.url("/junk"), "http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort()),
        server.url("/hang")}) {
    SCOPED_TRACE(address);
    setSetting(kg::prefs::kKestrelgateFeaturedThemeURL, "string", address);
    openBrowser();
    auto rows = waitForRows([](const auto& shown) { return shown.size() == 3; });
    ASSERT_FALSE(rows.empty());
    EXPECT_TRUE(rows[0].has(defaults)) << rows[0].line;
    back();
  }
}

}  // namespace

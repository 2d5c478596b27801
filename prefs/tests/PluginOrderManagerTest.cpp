// The plugin order screen on a booted device with the real assistant: each
// drop in the three plugin lists and then in the widget's next strip, the
// reset, and a freshly installed plugin enabled as the README says.
#include <KGDeviceFiles/PlistFile.h>
#include <Shared/Paths.h>
#include <Shared/PluginNames.h>
#include <Shared/Settings.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <utility>

#include "PrefsOnDevice.h"

namespace {

namespace fs = std::filesystem;
using kg::prefs::testing::PrefsOnDevice;
using kg::testing::Json;
using kg::testing::TemporaryDevice;

const std::string kPlugins = std::string(kg::shared::kSupportFolder) + "/Plugins/";
using Names = std::vector<std::string>;
using Numbers = std::map<std::string, std::int64_t>;
// A plugin page of the widget's strip: its plugin name and its x.
using Page = std::pair<std::string, double>;

fs::path testPayload() {
  return std::getenv("KG_TEST_PAYLOAD_DIR");
}

plist::Array list(const Names& names) {
  return plist::Array(names.begin(), names.end());
}

plist::Dictionary table(const Numbers& numbers) {
  plist::Dictionary t;
  for (const auto& [name, number] : numbers) t.insert_or_assign(name, plist::Value(number));
  return t;
}

class PluginOrderScreen : public PrefsOnDevice {
 protected:
  // The Plugins folder holds the test pages A to D in place of the shipped
  // plugins.
  void bootWithTestPages() {
    boot("iPhone3,1", [](TemporaryDevice& d) {
      fs::remove_all(d.host(kPlugins));
      for (const char* letter : {"A", "B", "C", "D"}) {
        const std::string bundle = kPlugins + "TestPage" + letter + ".bundle";
        d.copyIntoDevice(testPayload() / bundle.substr(1), bundle);
      }
    });
  }

  void writeLists(const Names& enabled, const Names& disabled, const Numbers& numbers) {
    ASSERT_TRUE(plist::writeHostFile(device->host(kg::shared::kEnabledListPath),
                                     plist::Value(list(enabled))));
    ASSERT_TRUE(plist::writeHostFile(device->host(kg::shared::kDisabledListPath),
                                     plist::Value(list(disabled))));
    ASSERT_TRUE(plist::writeHostFile(device->host(kg::shared::kOrderTablePath),
                                     plist::Value(table(numbers))));
  }

  // The three files as they are, once the order table says `numbers`: the
  // renumbering comes a pass of the run loop after the drop.
  void expectLists(const Names& enabled, const Names& disabled, const Numbers& numbers) {
    const plist::Value wanted(table(numbers));
    EXPECT_TRUE(device->waitFor(
        kg::testing::plistContent(kg::shared::kOrderTablePath, "the renumbered order table",
                                  [&](const plist::Value& v) { return v == wanted; })));
    EXPECT_EQ(plistAt(kg::shared::kEnabledListPath), plist::Value(list(enabled)));
    EXPECT_EQ(plistAt(kg::shared::kDisabledListPath), plist::Value(list(disabled)));
  }

  // The rows of the screen's two sections, read from its table.
  std::pair<Names, Names> rows() {
    Json tree = dump();
    std::map<std::pair<int, int>, std::string> shown;
    for (const auto& cell : viewsOfClass(tree, "UITableViewCell")) {
      const auto label = views(*cell.json, [](const Json& v) {
        return v.text("class") == "UILabel" && !v.text("text").empty();
      });
      const int section = static_cast<int>(cell.json->number("section", -1));
      if (!label.empty() && section >= 0) {
        shown[{section, static_cast<int>(cell.json->number("row"))}] = label[0].json->text("text");
      }
    }
    std::pair<Names, Names> sections;
    for (const auto& [place, name] : shown) {
      (place.first == 0 ? sections.first : sections.second).push_back(name);
    }
    return sections;
  }

  // The plugin pages of the widget's strip when Notification Center opens
  // next, left to right; the program stays where it was.
  std::vector<Page> widgetStrip() {
    run({"nc", "open"});
    Json tree = dump();
    run({"nc", "close"});
    std::vector<Page> pages;
    auto strips = viewsOfClass(tree, "UIScrollView");
    if (strips.empty()) return pages;
    for (const auto& page : strips.front().json->array("subviews")) {
      const std::string cls = page.text("class");
      const auto suffix = cls.rfind("Plugin");
      if (suffix == std::string::npos) continue;
      pages.emplace_back(cls.substr(0, suffix), page.numbers("frame").at(0));
    }
    std::sort(pages.begin(), pages.end(),
              [](const Page& a, const Page& b) { return a.second < b.second; });
    return pages;
  }

  void openOrderScreen() {
    launch();
    tapText("Plugin Manager");
    tapText("Plugin Order");
  }
  void move(int s1, int r1, int s2, int r2) {
    run({"move", std::to_string(s1), std::to_string(r1), std::to_string(s2), std::to_string(r2)});
  }
};

TEST_F(PluginOrderScreen, ShowsBothSectionsEditingWithIcons) {
  bootWithTestPages();
  const fs::path payload = std::getenv("KG_PAYLOAD_DIR");
  device->copyIntoDevice(payload / (kPlugins.substr(1) + "Power.bundle/icon.png"),
                         kPlugins + "TestPageA.bundle/icon.png");
  writeLists({"TestPageA", "TestPageB"}, {"TestPageC", "TestPageD"},
             {{"TestPageA", 0}, {"TestPageB", 1}, {"TestPageC", 99}, {"TestPageD", 1}});
  openOrderScreen();
  EXPECT_EQ(rows(),
            std::make_pair(Names{"TestPageA", "TestPageB"}, Names{"TestPageC", "TestPageD"}));
  const std::string text = screenText();
  for (const char* shown : {"navigation bar \"Plugin Order\"", "\"Reset\"",
                            "table (grouped, editing)", "\"Enable Plugins\"", "\"Disable Plugins\"",
                            "\"New plugins are disabled by default when first installed.\""}) {
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in\n" << text;
  }
  Json tree = dump();
  int withIcon = 0, grips = 0;
  for (const auto& cell : viewsOfClass(tree, "UITableViewCell")) {
    grips += cell.json->flag("showsReorderControl") ? 1 : 0;
    withIcon += views(*cell.json,
                      [](const Json& v) {
                        const Json* image = v.get("image");
                        return v.text("class") == "UIImageView" && image &&
                               image->text("path").find("icon.png") != std::string::npos;
                      }).empty()
                    ? 0
                    : 1;
  }
  EXPECT_EQ(grips, 4);
  EXPECT_EQ(withIcon, 1) << "only TestPageA carries an icon.png";
  snapshot("prefs-plugin-order-editing");

  // A name that leads out of the Plugins folder names no plugin: it is
  // dropped from the lists and takes no icon from there.
  device->copyIntoDevice(payload / (kPlugins.substr(1) + "Power.bundle/icon.png"),
                         std::string(kg::shared::kSupportFolder) + "/Outside.bundle/icon.png");
  writeLists({}, {"../Outside"}, {{"../Outside", 99}});
  back();
  tapText("Plugin Order");
  Json outside = dump();
  EXPECT_EQ(viewsOfClass(outside, "UITableViewCell").size(), 0u);
  EXPECT_TRUE(kg::shared::readDisabledList().empty());
  EXPECT_TRUE(views(outside, [](const Json& v) {
                const Json* image = v.get("image");
                return image && image->text("path").find("icon.png") != std::string::npos;
              }).empty());
}

TEST_F(PluginOrderScreen, EachDropReachesTheThreeFilesAndTheWidgetsNextStrip) {
  bootWithTestPages();
  {
    SCOPED_TRACE("A below C");
    writeLists({"TestPageA", "TestPageB", "TestPageC"}, {"TestPageD"},
               {{"TestPageA", 0}, {"TestPageB", 1}, {"TestPageC", 2}, {"TestPageD", 99}});
    openOrderScreen();
    move(0, 0, 0, 2);
    expectLists({"TestPageB", "TestPageC", "TestPageA"}, {"TestPageD"},
                {{"TestPageB", 0}, {"TestPageC", 1}, {"TestPageA", 2}, {"TestPageD", 99}});
    EXPECT_EQ(rows().first, (Names{"TestPageB", "TestPageC", "TestPageA"}));
    EXPECT_EQ(widgetStrip(),
              (std::vector<Page>{{"TestPageB", 1}, {"TestPageC", 320}, {"TestPageA", 640}}));
  }
  {
    SCOPED_TRACE("B into the disabled section above D");
    writeLists({"TestPageA", "TestPageB", "TestPageC"}, {"TestPageD"},
               {{"TestPageA", 0}, {"TestPageB", 1}, {"TestPageC", 2}, {"TestPageD", 2}});
    back();
    tapText("Plugin Order");
    move(0, 1, 1, 0);
    expectLists({"TestPageA", "TestPageC"}, {"TestPageB", "TestPageD"},
                {{"TestPageA", 0}, {"TestPageC", 1}, {"TestPageB", 99}, {"TestPageD", 2}});
    EXPECT_EQ(rows(),
              std::make_pair(Names{"TestPageA", "TestPageC"}, Names{"TestPageB", "TestPageD"}));
    EXPECT_EQ(widgetStrip(), (std::vector<Page>{{"TestPageA", 1}, {"TestPageC", 320}}));
  }
  {
    SCOPED_TRACE("C dropped between A and B goes to the top");
    writeLists({"TestPageA", "TestPageB"}, {"TestPageC"},
               {{"TestPageA", 0}, {"TestPageB", 1}, {"TestPageC", 1}});
    back();
    tapText("Plugin Order");
    move(1, 0, 0, 1);
    expectLists({"TestPageC", "TestPageA", "TestPageB"}, {},
                {{"TestPageC", 0}, {"TestPageA", 1}, {"TestPageB", 2}});
    EXPECT_EQ(rows(), std::make_pair(Names{"TestPageC", "TestPageA", "TestPageB"}, Names{}));
    EXPECT_EQ(widgetStrip(),
              (std::vector<Page>{{"TestPageC", 1}, {"TestPageA", 320}, {"TestPageB", 640}}));
  }
  {
    SCOPED_TRACE("a drop on rows that no longer match the files");
    writeLists({"TestPageA"}, {"TestPageB"}, {{"TestPageA", 0}, {"TestPageB", 0}});
    back();
    tapText("Plugin Order");
    // The assistant registers a plugin while the screen is open.
    writeLists({"TestPageA"}, {"TestPageB", "TestPageC"},
               {{"TestPageA", 0}, {"TestPageB", 0}, {"TestPageC", 0}});
    move(1, 0, 0, 0);
    EXPECT_EQ(rows(), std::make_pair(Names{"TestPageA"}, Names{"TestPageB", "TestPageC"}));
    expectLists({"TestPageA"}, {"TestPageB", "TestPageC"},
                {{"TestPageA", 0}, {"TestPageB", 0}, {"TestPageC", 0}});
  }
}

TEST_F(PluginOrderScreen, ResetLetsTheAssistantRebuildTheListsFromTheFolder) {
  bootWithTestPages();
  // A stale entry shows that the order table is made anew, not merged.
  writeLists(
      {"TestPageB"}, {"TestPageD", "TestPageA", "TestPageC"},
      {{"TestPageB", 0}, {"TestPageD", 99}, {"TestPageA", 99}, {"TestPageC", 3}, {"Gone", 99}});
  openOrderScreen();
  tapText("Reset");
  const Json shown = dump();
  auto alert = visibleAlert(shown);
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->json->text("title"), "Reset Plugin Order?");
  tapText("Cancel");
  EXPECT_EQ(plistAt(kg::shared::kDisabledListPath),
            plist::Value(list({"TestPageD", "TestPageA", "TestPageC"})));

  device->clearLog();
  tapText("Reset");
  tapText("Reset Plugins");
  // Every bundle enabled in the order the folder lists them, numbered from 0.
  Names listed;
  Numbers numbers;
  for (const auto& entry : fs::directory_iterator(device->host(kPlugins))) {
    const std::string name = entry.path().stem().string();
    numbers[name] = static_cast<std::int64_t>(listed.size());
    listed.push_back(name);
  }
  expectLists(listed, {}, numbers);
  EXPECT_TRUE(device->waitFor(kg::testing::logLine("No new plugins.")));

  back();
  tapText("Plugin Order");
  EXPECT_EQ(rows(), std::make_pair(listed, Names{}));
}

// The README's steps, from `kgsim install` to the plugin's page in the widget.
TEST_F(PluginOrderScreen, AFreshlyInstalledPluginIsEnabledOnTheOrderScreen) {
  boot();
  const auto shipped = plistAt(kg::shared::kEnabledListPath);
  ASSERT_TRUE(shipped && shipped->asArray());
  const std::size_t shippedCount = shipped->asArray()->size();

  run({"install", (testPayload() / (kPlugins.substr(1) + "TestPageA.bundle")).string()});
  openOrderScreen();
  EXPECT_TRUE(device->waitFor(kg::testing::logLine("Adding Disabled: TestPageA")));
  // The launch's registration may come after the screen read the lists.
  back();
  tapText("Plugin Order");
  ASSERT_EQ(rows().second, Names{"TestPageA"});
  move(1, 0, 0, 0);
  move(0, 0, 0, 1);
  EXPECT_TRUE(device->waitFor(kg::testing::plistContent(
      kg::shared::kOrderTablePath, "TestPageA on page 1", [](const plist::Value& v) {
        const auto* t = v.asDictionary();
        return t && kg::shared::pageNumberFor(*t, "TestPageA") == 1;
      })));
  const auto strip = widgetStrip();
  ASSERT_EQ(strip.size(), shippedCount + 1);
  EXPECT_EQ(strip[1], (Page{"TestPageA", 320}));
}

}  // namespace

// The page order preview on a booted device: every bundle of the Plugins
// folder placed by its number, both orientations, the bottom band that goes
// back, and plugin pages whose actions do nothing outside SpringBoard.
#include <KGDeviceFiles/PlistFile.h>
#include <KGSpringBoard/SafeModeMarker.h>
#include <Shared/Keys.h>
#include <Shared/Paths.h>

#include <cstdlib>
#include <filesystem>

#include "PrefsOnDevice.h"

namespace {

namespace fs = std::filesystem;
using kg::prefs::testing::PrefsOnDevice;
using kg::testing::DumpedView;
using kg::testing::Json;
using kg::testing::TemporaryDevice;

const std::string kPlugins = std::string(kg::shared::kSupportFolder) + "/Plugins/";

class PreviewTest : public PrefsOnDevice {
 protected:
  // Power on page 0 and a plugin named Battery on page 1, enabled; Comm
  // disabled at 99. The other shipped plugins are taken out.
  void bootWithTwoEnabledAndOneDisabled() {
    boot("iPhone3,1", [](TemporaryDevice& d) {
      for (const char* gone : {"Lumisnap", "Vitals"}) {
        fs::remove_all(d.host(kPlugins + gone + ".bundle"));
      }
      const fs::path payload = std::getenv("KG_TEST_PAYLOAD_DIR");
      d.copyIntoDevice(payload / (kPlugins.substr(1) + "TestPageB.bundle"),
                       kPlugins + "Battery.bundle");
      plist::writeHostFile(d.host(kg::shared::kEnabledListPath),
                           plist::Value(plist::Array{"Power", "Battery"}));
      plist::writeHostFile(d.host(kg::shared::kDisabledListPath),
                           plist::Value(plist::Array{"Comm"}));
      plist::writeHostFile(
          d.host(kg::shared::kOrderTablePath),
          plist::Value(plist::Dictionary{{"Power", 0}, {"Battery", 1}, {"Comm", 99}}));
    });
    setSetting(kg::shared::kKestrelgateConfirmationDialog, "bool", "false");
    setSetting(kg::shared::kKestrelgateShowPageDotIndicators, "bool", "true");
  }

  void openPreview() {
    launch();
    tapText("Plugin Manager");
    tapText("Test");
  }

  const Json* strip(const Json& tree) {
    auto strips = views(tree, [](const Json& v) {
      return v.text("class") == "UIScrollView" && v.numbers("frame").size() == 4 &&
             v.numbers("frame")[1] == 25;
    });
    return strips.empty() ? nullptr : strips.front().json;
  }

  // The frame of the window's root screen.
  static std::vector<double> rootFrame(const Json& window) {
    const auto& screens = window.array("subviews");
    return screens.empty() ? std::vector<double>{} : screens.front().numbers("frame");
  }

  double stripX() {
    Json tree = dump();
    const Json* s = strip(tree);
    return s ? s->numbers("frame").at(0) : -1;
  }
};

TEST_F(PreviewTest, ShowsEveryBundleByItsNumberInBothOrientationsAndGoesBack) {
  bootWithTwoEnabledAndOneDisabled();
  device->clearLog();
  openPreview();

  Json tree = dump();
  const Json* s = strip(tree);
  ASSERT_TRUE(s) << screenText();
  EXPECT_EQ(s->numbers("frame"), (std::vector<double>{0, 25, 320, 90}));
  EXPECT_EQ(s->numbers("contentSize"), (std::vector<double>{640, 90}));
  std::map<std::string, std::vector<double>> pages;
  for (const auto& page : s->array("subviews")) pages[page.text("class")] = page.numbers("frame");
  EXPECT_EQ(pages["PowerPlugin"], (std::vector<double>{1, 0, 320, 90}));
  EXPECT_EQ(pages["TestPageBPlugin"], (std::vector<double>{320, 0, 320, 90}));
  EXPECT_EQ(pages["CommPlugin"], (std::vector<double>{31680, 0, 320, 90}))
      << "a disabled plugin is made too, out of the strip";
  auto battery = views(*s, [](const Json& v) {
    const Json* image = v.get("image");
    return v.text("class") == "UIImageView" && image &&
           image->text("path").find("Battery_Dummy.png") != std::string::npos;
  });
  ASSERT_EQ(battery.size(), 1u);
  EXPECT_EQ(battery[0].json->numbers("frame"), (std::vector<double>{1, 4, 123, 60}));
  for (const char* name : {"Power", "Battery", "Comm"}) {
    const std::string path = kPlugins + name + ".bundle";
    EXPECT_TRUE(device->waitFor(kg::testing::logLine("bundlePath: " + path)));
    EXPECT_TRUE(device->waitFor(kg::testing::logContaining("pluginBundle: NSBundle <" + path)));
  }
  const std::string text = screenText();
  EXPECT_EQ(text.find("navigation bar"), std::string::npos) << text;
  EXPECT_EQ(rootFrame(tree), (std::vector<double>{0, 0, 320, 480}))
      << "the status bar is hidden: the screens take its place";
  snapshot("prefs-preview-portrait");

  run({"rotate", "3"});
  EXPECT_NEAR(stripX(), 480 / 5.9, 1e-9);
  snapshot("prefs-preview-landscape");
  run({"rotate", "1"});
  EXPECT_EQ(stripX(), 1);

  // The band at the bottom of the screen, 60 points high above its edge.
  run({"tap", "160", "450"});
  const std::string after = screenText();
  EXPECT_NE(after.find("navigation bar \"Plugin Manager\""), std::string::npos) << after;
  EXPECT_EQ(rootFrame(dump()), (std::vector<double>{0, 20, 320, 460}));
}

// Outside SpringBoard the Power page's buttons find nothing to act on.
TEST_F(PreviewTest, PluginActionsDoNothingInTheSettingsProgram) {
  bootWithTwoEnabledAndOneDisabled();
  const Json before = *kg::testing::parseJson(run({"state", "--json"}).out).get("state");
  openPreview();
  Json tree = dump();
  auto buttons = views(tree, [](const Json& v) { return v.text("class") == "PowerPlugin"; });
  ASSERT_EQ(buttons.size(), 1u);
  for (int tag = 0; tag < 5; ++tag) {
    auto button = kg::testing::findViews(buttons[0], [&](const Json& v) {
      return v.text("class") == "UIButton" && v.number("tag", -1) == tag;
    });
    ASSERT_EQ(button.size(), 1u) << tag;
    run({"tap", std::to_string(button[0].centerX()), std::to_string(button[0].centerY())});
  }
  const Json after = *kg::testing::parseJson(run({"state", "--json"}).out).get("state");
  EXPECT_TRUE(after.flag("poweredOn"));
  EXPECT_FALSE(after.flag("locked"));
  EXPECT_EQ(after.number("springBoardPid"), before.number("springBoardPid"));
  EXPECT_FALSE(fs::exists(device->host(kg::springboard::kSafeModeMarkerPath)));
  EXPECT_EQ(viewsOfClass(dump(), "PowerPlugin").size(), 1u) << "the preview is still up";
}

}  // namespace

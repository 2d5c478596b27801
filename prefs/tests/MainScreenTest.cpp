// The settings program on a booted device with the real assistant in
// SpringBoard: its launch, the main screen and the plugin manager.
#include <Shared/Keys.h>
#include <Shared/Paths.h>

#include <cstdlib>
#include <filesystem>

#include "PrefsOnDevice.h"

namespace {

namespace fs = std::filesystem;
using kg::prefs::testing::PrefsOnDevice;

const std::string kPlugins = std::string(kg::shared::kSupportFolder) + "/Plugins/";

fs::path testPayload() {
  return std::getenv("KG_TEST_PAYLOAD_DIR");
}

class MainScreenTest : public PrefsOnDevice {};

TEST_F(MainScreenTest, LaunchRegistersANewBundleAndShowsTheMainScreen) {
  boot();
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

// The Lumisnap page on a simulated device: the torch through the capture
// framework inside SpringBoard, and the camera program started for real.
#include <PageOnDevice.h>

#include <cstdlib>

namespace {

enum Tag { kTorch = 0, kCamera = 1 };

constexpr const char* kTestApp = "com.kestrelgate.kgsim.testapp";

class LumisnapEndToEnd : public kg::plugin::testing::PageOnDevice {
 protected:
  LumisnapEndToEnd() : PageOnDevice("Lumisnap", "LumisnapPlugin") {}

  void installTestApp() {
    const std::string path = "/Applications/KGSimTestApp.app";
    device->copyIntoDevice(
        std::filesystem::path(std::getenv("KG_TEST_PAYLOAD_DIR")) / path.substr(1), path);
  }

  bool frontmostIs(const std::string& identifier) {
    return device->waitFor(kg::testing::stateField("FrontmostApplication", identifier));
  }
};

}  // namespace

TEST_F(LumisnapEndToEnd, TorchStaysLitUntilAPageSwitchesItOff) {
  boot("iPhone3,1", false);
  EXPECT_TRUE(enabled(kTorch));
  tapButton(kTorch);
  EXPECT_TRUE(state().flag("torchLit"));
  tapButton(kTorch);
  EXPECT_FALSE(state().flag("torchLit"));

  tapButton(kTorch);
  EXPECT_TRUE(state().flag("torchLit"));
  run({"nc", "close"});
  advance(5);
  EXPECT_TRUE(state().flag("torchLit"));
  run({"nc", "open"});  // a new page, the same session
  tapButton(kTorch);
  EXPECT_FALSE(state().flag("torchLit"));
  EXPECT_TRUE(visibleSheets().empty());
}

TEST_F(LumisnapEndToEnd, AnIPhone4WithoutTorchSaysSoAndDismissOpensNothing) {
  boot("iPhone3,1", true, {{"HasTorch", "bool", "false"}});
  tapButton(kTorch);
  auto sheets = visibleSheets();
  ASSERT_EQ(sheets.size(), 1u);
  EXPECT_EQ(sheets[0].json->text("title"), "This iPhone does not have an LED flash.");
  EXPECT_EQ(sheets[0].json->texts("buttonTitles"), std::vector<std::string>{"Dismiss"});
  answerSheet("Dismiss");
  advance(1);
  EXPECT_TRUE(visibleSheets().empty());
  EXPECT_EQ(state().text("frontmostApplication"), "");
  EXPECT_FALSE(state().flag("torchLit"));
}

TEST_F(LumisnapEndToEnd, TorchButtonIsDisabledOnOtherModels) {
  for (const char* model : {"iPod4,1", "iPad2,2"}) {
    SCOPED_TRACE(model);
    boot(model, false);
    EXPECT_FALSE(enabled(kTorch));
    // A tap on it does nothing, and kgsim says so.
    auto torch = button(kTorch);
    ASSERT_TRUE(torch);
    auto tapped =
        device->kgsim({"tap", std::to_string(torch->centerX()), std::to_string(torch->centerY())});
    EXPECT_EQ(tapped.status, 1);
    EXPECT_EQ(tapped.err, "kgsim: The control \"Torch\" is disabled.\n");
    EXPECT_FALSE(state().flag("torchLit"));
    EXPECT_TRUE(visibleSheets().empty());
    run({"shutdown"});
  }
}

TEST_F(LumisnapEndToEnd, CaptureVideoSheetBringsTheCameraInVideoMode) {
  boot("iPhone3,1", true);
  setSetting(kg::shared::kKestrelgateCameraMode, "integer", "1");
  run({"nc", "close"});
  run({"nc", "open"});
  EXPECT_EQ(picture(kCamera), "button_video.png");
  tapButton(kCamera);
  auto sheets = visibleSheets();
  ASSERT_EQ(sheets.size(), 1u);
  EXPECT_EQ(sheets[0].json->text("title"), "Capture Video");
  EXPECT_EQ(sheets[0].json->texts("buttonTitles"),
            (std::vector<std::string>{"Open Camera (Default)", "Dismiss"}));
  answerSheet("Dismiss");
  EXPECT_EQ(state().text("frontmostApplication"), "");

  tapButton(kCamera);
  answerSheet("Open Camera (Default)");
  EXPECT_TRUE(frontmostIs("com.apple.camera"));
  EXPECT_TRUE(device->waitFor(kg::testing::logContaining("Camera: opened in video mode")));
}

TEST_F(LumisnapEndToEnd, TheChosenProgramComesToTheFrontAndAnUnknownOneOpensNothing) {
  boot("iPhone3,1", false);
  installTestApp();
  setSetting(kg::shared::kKestrelgateCameraBundle, "string", "com.example.nothing");
  tapButton(kCamera);
  advance(1);
  EXPECT_EQ(state().text("frontmostApplication"), "");

  setSetting(kg::shared::kKestrelgateCameraBundle, "string", kTestApp);
  tapButton(kCamera);
  EXPECT_TRUE(frontmostIs(kTestApp));
}

TEST_F(LumisnapEndToEnd, SnapshotsInBothThemes) {
  boot("iPhone3,1", false);
  auto plain = bytesOf(snapshotInTheme("Default", "lumisnap-default"));
  auto frost = bytesOf(snapshotInTheme("Frost", "lumisnap-frost"));
  EXPECT_GT(plain.size(), 1000u);
  EXPECT_GT(frost.size(), 1000u);
  EXPECT_NE(plain, frost);
}

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LumisnapActions.h"

using namespace kg::lumisnap;

namespace {

struct FakeTorch : Torch {
  bool running = false;
  bool hasTorch = true;
  std::vector<std::string> calls;
  bool isRunning() override { return running; }
  void switchOff() override {
    calls.push_back("off");
    running = false;
  }
  bool findTorchDevice() override {
    calls.push_back("find");
    return hasTorch;
  }
  void switchOn() override {
    calls.push_back("on");
    running = true;
  }
};

struct CountingOpener : CameraOpener {
  int opened = 0;
  void openChosenCamera() override { ++opened; }
};

}  // namespace

TEST(LumisnapActions, TorchGoesOnAndOffOrHasNoFlash) {
  FakeTorch torch;
  EXPECT_EQ(toggleLight(torch), TorchOutcome::SwitchedOn);
  EXPECT_EQ(toggleLight(torch), TorchOutcome::SwitchedOff);
  EXPECT_EQ(torch.calls, (std::vector<std::string>{"find", "on", "off"}));

  torch.calls.clear();
  torch.hasTorch = false;
  EXPECT_EQ(toggleLight(torch), TorchOutcome::NoFlash);
  EXPECT_EQ(torch.calls, std::vector<std::string>{"find"});
  // Lit by a page of a device that had one: put out whatever the device says now.
  torch.running = true;
  EXPECT_EQ(toggleLight(torch), TorchOutcome::SwitchedOff);
}

TEST(LumisnapActions, CameraPictureAndSheetFollowTheMode) {
  struct Case {
    long long mode;
    const char* picture;
    const char* title;
  };
  for (const Case& c :
       {Case{0, "button_photo.png", "Take Photo"}, Case{1, "button_video.png", "Capture Video"},
        Case{-3, "button_video.png", "Capture Video"}}) {
    SCOPED_TRACE(c.mode);
    EXPECT_STREQ(cameraPicture(c.mode), c.picture);
    auto sheet = cameraSheet(c.mode, "Camera (Default)");
    EXPECT_EQ(sheet.title, c.title);
    EXPECT_EQ(sheet.destructiveButtonTitle, "Open Camera (Default)");
    EXPECT_EQ(sheet.cancelButtonTitle, "Dismiss");
    EXPECT_EQ(sheet.style, 2);
    EXPECT_EQ(sheet.tag, 0);
  }
  auto notice = noFlashSheet("iPhone");
  EXPECT_EQ(notice.title, "This iPhone does not have an LED flash.");
  EXPECT_EQ(notice.destructiveButtonTitle, std::nullopt);
  EXPECT_EQ(notice.cancelButtonTitle, "Dismiss");
  EXPECT_EQ(notice.style, 2);
  EXPECT_EQ(notice.tag, kNoFlashSheetTag);
}

TEST(LumisnapActions, CameraOpensAtOnceOrOnlyFromTheAcceptedCameraSheet) {
  CountingOpener opener;
  kg::plugin::PendingAction pending;
  EXPECT_FALSE(pressCamera(false, 0, "Camera (Default)", pending, opener));
  EXPECT_EQ(opener.opened, 1);
  EXPECT_EQ(pending.name(), "");

  auto sheet = pressCamera(true, 1, "Other Cam", pending, opener);
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->destructiveButtonTitle, "Open Other Cam");
  EXPECT_EQ(pending.name(), "opencamera");
  EXPECT_EQ(opener.opened, 1);

  answerLumisnapSheet(kg::plugin::kDismissButtonIndex, 0, opener);
  answerLumisnapSheet(0, kNoFlashSheetTag, opener);  // the notice's only button
  EXPECT_EQ(opener.opened, 1);
  answerLumisnapSheet(kg::plugin::kDestructiveButtonIndex, 0, opener);
  EXPECT_EQ(opener.opened, 2);
}

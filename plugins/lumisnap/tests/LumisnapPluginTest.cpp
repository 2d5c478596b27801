// The Lumisnap page in this process on the device's own capture framework
// and SpringBoard's application classes.
#include <KGDevice/Profile.h>
#include <KGDevice/State.h>
#include <KGDeviceFiles/PlistFile.h>
#include <KGRuntime/Clock.h>
#include <KGTesting/TemporaryDevice.h>
#include <KGUIKit/Gestures.h>
#include <PluginCommon/PageGeometry.h>
#include <Shared/Keys.h>
#include <Shared/Paths.h>
#include <Shared/Settings.h>
#include <SpringBoardClasses.h>
#include <UIKit/UIWindow.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LumisnapImages.h"
#include "LumisnapPlugin.h"
#include "PageInWindow.h"

using kg::testing::TemporaryDevice;

namespace {

std::vector<std::string> activated;

using kg::plugin::testing::themePath;
using kg::plugin::testing::useModel;
using kg::plugin::testing::useProfile;

class LumisnapPageTest : public ::testing::Test, protected kg::plugin::testing::PageInWindow {
 protected:
  static void SetUpTestSuite() {
    kg::useVirtualClock();
    kg::springboard::registerSpringBoardClasses(
        {.closeNotificationCenter = {},
         .lock = {},
         .activateApplication = [](const std::string& id) { activated.push_back(id); }});
  }

  void SetUp() override {
    activated.clear();
    useModel("iPhone3,1");
    for (const char* image :
         {kg::lumisnap::kTorchImage, kg::lumisnap::kPhotoImage, kg::lumisnap::kVideoImage})
      device.writePNG(themePath(std::string("Default/Lumisnap/") + image));
    device.writePNG(themePath("Glass/Lumisnap/button_flash.png"));
    device.makeFolder("/Applications/Other.app");
    ASSERT_TRUE(plist::writeHostFile(
        device.host("/Applications/Other.app/Info.plist"),
        plist::Value(plist::Dictionary{{"CFBundleIdentifier", "com.example.othercam"},
                                       {"CFBundleExecutable", "Other"}})));
    ASSERT_TRUE(kg::shared::setSetting(kg::shared::kKestrelgateCameraApp, "Camera (Default)"));
  }

  void TearDown() override {
    // Whatever a test lit goes out with it, for the next one.
    if (kg::device::currentState().torchLit) makePage()->toggleLight();
  }

  std::shared_ptr<LumisnapPlugin> makePage() { return showPage<LumisnapPlugin>(); }

  static bool torchLit() { return kg::device::currentState().torchLit; }

  TemporaryDevice device;
};

}  // namespace

TEST_F(LumisnapPageTest, TwoButtonsOnThePageWithTitlesAndPicturesImageByImage) {
  ASSERT_TRUE(kg::shared::setSetting(kg::shared::kKestrelgateCurrentTheme, "Glass"));
  auto page = makePage();
  EXPECT_EQ(page->frame(), CGRectMake(0, 0, 320, 90));
  ASSERT_EQ(page->subviews().size(), 2u);
  EXPECT_EQ(page->subviews()[0], page->flash());
  EXPECT_EQ(page->subviews()[1], page->camera());

  EXPECT_EQ(page->flash()->tag(), 0);
  EXPECT_EQ(page->flash()->frame(), CGRectMake(68, 10, 60, 56));
  EXPECT_EQ(page->flash()->titleForState(UIControlStateNormal), "Torch");
  EXPECT_EQ(page->flash()->buttonType(), UIButtonTypeCustom);
  EXPECT_EQ(page->flash()->allControlEvents(), UIControlEventTouchDown);
  EXPECT_TRUE(page->flash()->isEnabled());
  // The theme has its own torch picture only; the camera's falls back alone.
  EXPECT_EQ(picturePath(page->flash()), themePath("Glass/Lumisnap/button_flash.png"));

  EXPECT_EQ(page->camera()->tag(), 1);
  EXPECT_EQ(page->camera()->frame(), CGRectMake(190, 10, 60, 56));
  EXPECT_EQ(page->camera()->titleForState(UIControlStateNormal), "Camera");
  EXPECT_EQ(page->camera()->allControlEvents(), UIControlEventTouchDown);
  EXPECT_EQ(picturePath(page->camera()), themePath("Default/Lumisnap/button_photo.png"));
}

TEST_F(LumisnapPageTest, CameraModeIsFixedWhenThePageIsMade) {
  ASSERT_TRUE(kg::shared::setSetting(kg::shared::kKestrelgateCameraMode, 1));
  ASSERT_TRUE(kg::shared::setSetting(kg::shared::kKestrelgateConfirmationDialog, true));
  auto page = makePage();
  EXPECT_EQ(picturePath(page->camera()), themePath("Default/Lumisnap/button_video.png"));
  ASSERT_TRUE(kg::shared::setSetting(kg::shared::kKestrelgateCameraMode, 0));
  tap(*page->camera());
  auto sheet = shownSheet();
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->title(), "Capture Video");
}

TEST_F(LumisnapPageTest, TorchButtonIsEnabledOnlyOnTheFlashModels) {
  for (const char* model : {"iPhone3,1", "iPhone4,1", "iPod4,1", "iPod1,1", "iPad2,2"}) {
    SCOPED_TRACE(model);
    useModel(model);
    const bool flashModel = std::string(model).starts_with("iPhone");
    EXPECT_EQ(makePage()->flash()->isEnabled(), flashModel);
  }
}

TEST_F(LumisnapPageTest, TorchLightsAndGoesOutAcrossPages) {
  auto page = makePage();
  tap(*page->flash());
  EXPECT_TRUE(torchLit());
  tap(*page->flash());
  EXPECT_FALSE(torchLit());

  tap(*page->flash());
  EXPECT_TRUE(torchLit());
  std::weak_ptr<LumisnapPlugin> first = page;
  page.reset();
  auto second = makePage();  // the first page goes with its window
  EXPECT_TRUE(first.expired());
  EXPECT_TRUE(torchLit());
  tap(*second->flash());
  EXPECT_FALSE(torchLit());
  EXPECT_FALSE(shownSheet());
}

TEST_F(LumisnapPageTest, NoTorchShowsTheNoticeWhichOpensNothing) {
  // An iPhone 4 of another carrier, whose camera has no LED (the capture
  // framework keeps one list of cameras per model in a process).
  auto profile = *kg::device::presetProfile("iPhone3,1");
  profile.modelIdentifier = "iPhone3,3";
  profile.hasTorch = false;
  useProfile(profile);
  ASSERT_TRUE(kg::shared::setSetting(kg::shared::kKestrelgateConfirmationDialog, true));
  auto page = makePage();
  ASSERT_TRUE(page->flash()->isEnabled());
  tap(*page->flash());
  EXPECT_FALSE(torchLit());
  auto sheet = shownSheet();
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->title(), "This iPhone does not have an LED flash.");
  EXPECT_EQ(sheet->buttonTitles(), std::vector<std::string>{"Dismiss"});
  EXPECT_EQ(sheet->tag(), 911);
  EXPECT_EQ(sheet->actionSheetStyle(), 2);
  tap(*sheet->buttonAtIndex(0));
  EXPECT_FALSE(sheet->isVisible());
  EXPECT_TRUE(activated.empty());
}

TEST_F(LumisnapPageTest, CameraSheetOpensTheChosenProgramOnlyWhenAccepted) {
  ASSERT_TRUE(kg::shared::setSetting(kg::shared::kKestrelgateConfirmationDialog, true));
  auto page = makePage();
  tap(*page->camera());
  auto sheet = shownSheet();
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->title(), "Take Photo");
  EXPECT_EQ(sheet->buttonTitles(), (std::vector<std::string>{"Open Camera (Default)", "Dismiss"}));
  EXPECT_EQ(sheet->tag(), 0);
  EXPECT_EQ(page->action(), "opencamera");
  tap(*sheet->buttonAtIndex(1));
  EXPECT_TRUE(activated.empty());

  tap(*page->camera());
  tap(*shownSheet()->buttonAtIndex(0));
  EXPECT_EQ(activated, std::vector<std::string>{"com.apple.camera"});
}

TEST_F(LumisnapPageTest, ConfirmationOffOpensTheBundleReadAtThePress) {
  auto page = makePage();
  ASSERT_TRUE(kg::shared::setSetting(kg::shared::kKestrelgateCameraBundle, "com.example.othercam"));
  tap(*page->camera());
  EXPECT_FALSE(shownSheet());
  ASSERT_TRUE(kg::shared::setSetting(kg::shared::kKestrelgateCameraBundle, "com.example.none"));
  tap(*page->camera());
  EXPECT_EQ(activated, std::vector<std::string>{"com.example.othercam"});
}

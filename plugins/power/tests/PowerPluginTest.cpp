#include <Foundation/NSFileManager.h>
#include <KGDevice/Profile.h>
#include <KGRuntime/Clock.h>
#include <KGSpringBoard/SafeModeMarker.h>
#include <KGTesting/TemporaryDevice.h>
#include <KGUIKit/Gestures.h>
#include <PluginCommon/PageGeometry.h>
#include <Shared/Keys.h>
#include <Shared/Paths.h>
#include <Shared/Settings.h>
#include <SpringBoard/SBUIController.h>
#include <SpringBoard/SpringBoard.h>
#include <UIKit/UIScrollView.h>
#include <UIKit/UIWindow.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PageInWindow.h"
#include "PowerPlugin.h"

using kg::testing::TemporaryDevice;

namespace {

using kg::plugin::testing::themePath;

// Everything the page asks of SpringBoard, in order.
std::vector<std::string> calls;
bool markerExistedAtRelaunch = false;

bool markerExists() {
  return NSFileManager::defaultManager().fileExistsAtPath(kg::springboard::kSafeModeMarkerPath);
}

class FakeUIController : public SBUIController {
 public:
  void lockFromSource(int source) override { calls.push_back("lock " + std::to_string(source)); }
  void activateApplicationFromSwitcher(const std::shared_ptr<SBApplication>&) override {}
};

class FakeUIControllerClass : public SBUIControllerClass {
 public:
  FakeUIControllerClass() : SBUIControllerClass("SBUIController") {}
  id createInstance() const override { return nullptr; }
  std::shared_ptr<SBUIController> sharedInstance() const override { return controller_; }

 private:
  std::shared_ptr<FakeUIController> controller_ = std::make_shared<FakeUIController>();
};

class FakeSpringBoard : public SpringBoard {
 public:
  void relaunchSpringBoard() override {
    markerExistedAtRelaunch = markerExists();
    calls.push_back("relaunch");
  }
  void reboot() override { calls.push_back("reboot"); }
  void powerDown() override { calls.push_back("powerDown"); }
};

const char* const kImages[] = {"lock.png", "respring.png", "safemode.png", "reboot.png",
                               "turnoff.png"};

class PowerPageTest : public ::testing::Test, protected kg::plugin::testing::PageInWindow {
 protected:
  void SetUp() override {
    kg::useVirtualClock();
    calls.clear();
    markerExistedAtRelaunch = false;
    NSRegisterClass(std::make_shared<FakeUIControllerClass>());
    UIApplication::setSharedApplication(std::make_shared<FakeSpringBoard>());
    for (const char* image : kImages) {
      device.writePNG(themePath(std::string("Default/Power/") + image));
      device.writePNG(themePath(std::string("Glass/Power/") + image));
    }
    device.writeFile(themePath("Bare/theme.plist"));
  }
  void TearDown() override { UIApplication::setSharedApplication(nullptr); }

  std::shared_ptr<PowerPlugin> makePage() { return showPage<PowerPlugin>(); }

  TemporaryDevice device;
};

}  // namespace

TEST_F(PowerPageTest, BuildsFiveButtonsInAPagingScrollView) {
  auto page = makePage();
  EXPECT_EQ(page->frame(), CGRectMake(0, 0, 320, 90));
  ASSERT_FALSE(page->subviews().empty());
  auto scroll = std::dynamic_pointer_cast<UIScrollView>(page->subviews().front());
  ASSERT_TRUE(scroll);
  EXPECT_EQ(scroll->frame(), CGRectMake(0, 0, 320, 90));
  EXPECT_FALSE(scroll->bounces());
  EXPECT_TRUE(scroll->isPagingEnabled());
  EXPECT_EQ(scroll->decelerationRate(), 2.5);
  EXPECT_FALSE(scroll->showsHorizontalScrollIndicator());
  EXPECT_FALSE(scroll->showsVerticalScrollIndicator());
  ASSERT_TRUE(scroll->backgroundColor());
  EXPECT_EQ(scroll->backgroundColor()->alpha(), 0);
  EXPECT_EQ(scroll->contentSize(), CGSizeMake(320, 90));

  const std::shared_ptr<UIButton> buttons[] = {page->lockButton(), page->respringButton(),
                                               page->safemodeButton(), page->rebootButton(),
                                               page->powerdownButton()};
  const char* labels[] = {"Lock", "Respring", "Safe Mode", "Reboot", "Power Off"};
  ASSERT_EQ(scroll->subviews().size(), 5u);
  for (int tag = 0; tag < 5; ++tag) {
    SCOPED_TRACE(tag);
    const auto& button = buttons[tag];
    ASSERT_TRUE(button);
    EXPECT_EQ(scroll->subviews()[tag], button);
    EXPECT_EQ(button->tag(), tag);
    EXPECT_EQ(button->buttonType(), UIButtonTypeCustom);
    EXPECT_EQ(button->frame(), *kg::plugin::slotFrame(tag + 1));
    EXPECT_EQ(button->allControlEvents(), UIControlEventTouchDown);
    EXPECT_EQ(button->accessibilityLabel(), labels[tag]);
    auto image = button->imageForState(UIControlStateNormal);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->filePath(), themePath(std::string("Default/Power/") + kImages[tag]));
  }
}

TEST_F(PowerPageTest, ImagesFollowTheCurrentTheme) {
  struct Case {
    const char* theme;
    const char* folder;  // nothing: no pictures
  };
  const Case cases[] = {{"Glass", "Glass"},
                        {"Bare", nullptr},
                        {"Gone", "Default"},
                        {"../", "Default"},
                        {"..", "Default"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.theme);
    ASSERT_TRUE(kg::shared::setSetting(kg::shared::kKestrelgateCurrentTheme, c.theme));
    auto page = makePage();
    auto image = page->rebootButton()->imageForState(UIControlStateNormal);
    if (!c.folder) {
      EXPECT_FALSE(image);
      continue;
    }
    ASSERT_TRUE(image);
    EXPECT_EQ(image->filePath(), themePath(std::string(c.folder) + "/Power/reboot.png"));
  }
}

TEST_F(PowerPageTest, LockAsksFirstAndDismissDoesNothing) {
  ASSERT_TRUE(kg::shared::setSetting(kg::shared::kKestrelgateConfirmationDialog, true));
  auto page = makePage();

  // The sheet is up as soon as the button sees the finger down, before it
  // is lifted: the page's scroll view holds a press back a moment first.
  window->touchesBegan(centerInWindow(*page->lockButton()));
  kg::advanceVirtualClock(0.2);
  auto sheet = shownSheet();
  ASSERT_TRUE(sheet);
  window->touchesEnded(centerInWindow(*page->lockButton()));
  EXPECT_EQ(sheet->title(), "Lock");
  EXPECT_EQ(sheet->buttonTitles(), (std::vector<std::string>{"Lock iPhone", "Dismiss"}));
  EXPECT_EQ(sheet->destructiveButtonIndex(), 0);
  EXPECT_EQ(sheet->cancelButtonIndex(), 1);
  EXPECT_EQ(sheet->actionSheetStyle(), 2);
  EXPECT_EQ(sheet->tag(), 0);
  EXPECT_EQ(sheet->delegate(), std::dynamic_pointer_cast<UIActionSheetDelegate>(page));
  EXPECT_EQ(page->action(), "lock");

  tap(*sheet->buttonAtIndex(1));
  EXPECT_FALSE(sheet->isVisible());
  EXPECT_TRUE(calls.empty());

  tap(*page->lockButton());
  sheet = shownSheet();
  ASSERT_TRUE(sheet);
  tap(*sheet->buttonAtIndex(0));
  EXPECT_EQ(calls, std::vector<std::string>{"lock 0"});
}

TEST_F(PowerPageTest, SheetNamesTheDeviceModel) {
  auto profile = kg::device::presetProfile("iPod4,1");
  ASSERT_TRUE(profile);
  ASSERT_TRUE(kg::device::writeProfile(*profile));
  ASSERT_TRUE(kg::shared::setSetting(kg::shared::kKestrelgateConfirmationDialog, true));
  auto page = makePage();
  tap(*page->powerdownButton());
  auto sheet = shownSheet();
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->title(), "Turn Off");
  EXPECT_EQ(sheet->buttonTitleAtIndex(0), "Turn Off iPod touch");
  EXPECT_EQ(page->action(), "powerdown");
}

TEST_F(PowerPageTest, ConfirmationOffActsAtOnce) {
  ASSERT_TRUE(kg::shared::setSetting(kg::shared::kKestrelgateConfirmationDialog, false));
  auto page = makePage();
  tap(*page->powerdownButton());
  EXPECT_FALSE(shownSheet());
  EXPECT_EQ(calls, std::vector<std::string>{"powerDown"});
}

TEST_F(PowerPageTest, AbsentConfirmationSettingActsAtOnce) {
  auto page = makePage();
  tap(*page->rebootButton());
  tap(*page->respringButton());
  EXPECT_FALSE(shownSheet());
  EXPECT_EQ(calls, (std::vector<std::string>{"reboot", "relaunch"}));
}

TEST_F(PowerPageTest, ConfirmationSettingIsReadAtEachPress) {
  auto page = makePage();
  ASSERT_TRUE(kg::shared::setSetting(kg::shared::kKestrelgateConfirmationDialog, true));
  tap(*page->rebootButton());
  auto sheet = shownSheet();
  ASSERT_TRUE(sheet);
  tap(*sheet->buttonAtIndex(1));
  ASSERT_TRUE(kg::shared::setSetting(kg::shared::kKestrelgateConfirmationDialog, false));
  tap(*page->rebootButton());
  EXPECT_FALSE(shownSheet());
  EXPECT_EQ(calls, std::vector<std::string>{"reboot"});
}

TEST_F(PowerPageTest, SafeModeLeavesTheMarkerBeforeTheRestart) {
  ASSERT_TRUE(kg::shared::setSetting(kg::shared::kKestrelgateConfirmationDialog, true));
  auto page = makePage();
  tap(*page->safemodeButton());
  auto sheet = shownSheet();
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->title(), "Safe Mode");
  EXPECT_EQ(sheet->buttonTitleAtIndex(0), "Enter Safe Mode");
  EXPECT_FALSE(markerExists());
  tap(*sheet->buttonAtIndex(0));
  EXPECT_EQ(calls, std::vector<std::string>{"relaunch"});
  EXPECT_TRUE(markerExistedAtRelaunch);
  EXPECT_TRUE(std::filesystem::exists(device.root() / "private/var/mobile/Library/Preferences" /
                                      "com.saurik.mobilesubstrate.dat"));
}

TEST_F(PowerPageTest, ButtonWithTagFiveDoesNothing) {
  for (bool confirmation : {false, true}) {
    SCOPED_TRACE(confirmation);
    ASSERT_TRUE(kg::shared::setSetting(kg::shared::kKestrelgateConfirmationDialog, confirmation));
    auto page = makePage();
    page->lockButton()->setTag(5);
    tap(*page->lockButton());
    page->powerOptions(page->lockButton());
    EXPECT_FALSE(shownSheet());
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(page->action(), "");
  }
}

TEST_F(PowerPageTest, MissingSpringBoardObjectsDoNothing) {
  NSRegisterClass(std::make_shared<kg::ClassOf<NSObject>>("SBUIController"));
  UIApplication::setSharedApplication(nullptr);
  auto page = makePage();
  for (const auto& button : {page->lockButton(), page->respringButton(), page->safemodeButton(),
                             page->rebootButton(), page->powerdownButton()})
    tap(*button);
  EXPECT_TRUE(calls.empty());
  // With no SpringBoard to restart, no marker is left for a later start to find.
  EXPECT_FALSE(markerExists());
}

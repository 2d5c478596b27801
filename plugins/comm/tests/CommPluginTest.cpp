// The Comm page in this process on the device's own radios: SpringBoard's
// classes, the Bluetooth manager, CoreLocation and CoreTelephony from the
// payload, and a radio owner, all on the virtual clock.
#include <CoreTelephony/CTTelephonyNetworkInfo.h>
#include <KGDevice/Profile.h>
#include <KGDevice/RadioOwner.h>
#include <KGDevice/State.h>
#include <KGRuntime/Clock.h>
#include <KGTesting/TemporaryDevice.h>
#include <KGUIKit/Gestures.h>
#include <PluginCommon/PageGeometry.h>
#include <Shared/Keys.h>
#include <Shared/Paths.h>
#include <Shared/Settings.h>
#include <SpringBoardClasses.h>
#include <UIKit/UIScrollView.h>
#include <UIKit/UIWindow.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "CommImages.h"
#include "CommPlugin.h"
#include "PageInWindow.h"

using kg::device::Radio;
using kg::testing::TemporaryDevice;

namespace {

using kg::plugin::testing::themePath;
using kg::plugin::testing::useModel;

class CommPageTest : public ::testing::Test, protected kg::plugin::testing::PageInWindow {
 protected:
  static void SetUpTestSuite() {
    kg::useVirtualClock();
    kg::springboard::registerSpringBoardClasses({});
  }

  void SetUp() override {
    device.copyIntoDevice(std::string(std::getenv("KG_PAYLOAD_DIR")) + kCoreTelephonyPath,
                          kCoreTelephonyPath);
    useModel("iPhone3,1");
    for (const auto& images : kg::comm::kToggleImages) {
      device.writePNG(themePath(std::string("Default/Comm/") + images.on));
      device.writePNG(themePath(std::string("Default/Comm/") + images.off));
    }
    device.writePNG(themePath(std::string("Default/Comm/") + kg::comm::kPhoneImage));
    owner.emplace();
  }

  std::shared_ptr<CommPlugin> makePage() { return showPage<CommPlugin>(); }

  // The picture's file name, or "(none)".
  static std::string picture(const std::shared_ptr<UIButton>& button) {
    return std::filesystem::path(picturePath(button)).filename().string();
  }

  static void advance(double seconds) { kg::advanceVirtualClock(seconds); }

  TemporaryDevice device;
  std::optional<kg::device::RadioOwner> owner;
};

}  // namespace

TEST_F(CommPageTest, BuildsSixButtonsOnTwoRowsShowingTheRadios) {
  auto page = makePage();
  EXPECT_EQ(page->frame(), CGRectMake(0, 0, 320, 90));
  ASSERT_FALSE(page->subviews().empty());
  auto scroll = std::dynamic_pointer_cast<UIScrollView>(page->subviews().front());
  ASSERT_TRUE(scroll);
  EXPECT_EQ(scroll->frame(), CGRectMake(0, 0, 320, 90));
  EXPECT_EQ(scroll->contentSize(), CGSizeMake(320, 180));
  EXPECT_TRUE(scroll->isPagingEnabled());
  EXPECT_FALSE(scroll->bounces());

  const std::shared_ptr<UIButton> buttons[] = {page->airplaneButton(),  page->dataButton(),
                                               page->bluetoothButton(), page->locationButton(),
                                               page->wifiButton(),      page->phoneButton()};
  // A new iPhone: airplane mode and Bluetooth off, the others on.
  const char* pictures[] = {"airplane_off.png", "data_on.png", "bluetooth_off.png",
                            "location_on.png",  "wifi_on.png", "phone_on.png"};
  const char* labels[] = {"Airplane Mode",     "Cellular Data", "Bluetooth",
                          "Location Services", "Wi-Fi",         "Phone"};
  ASSERT_EQ(scroll->subviews().size(), 6u);
  for (int tag = 0; tag < 6; ++tag) {
    SCOPED_TRACE(tag);
    const auto& button = buttons[tag];
    ASSERT_TRUE(button);
    EXPECT_EQ(scroll->subviews()[static_cast<std::size_t>(tag)], button);
    EXPECT_EQ(button->tag(), tag);
    EXPECT_EQ(button->buttonType(), UIButtonTypeCustom);
    EXPECT_EQ(button->frame(),
              tag < 5 ? *kg::plugin::slotFrame(tag + 1) : CGRectMake(7, 98, 60, 56));
    EXPECT_EQ(button->allControlEvents(), UIControlEventTouchDown);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(picture(button), pictures[tag]);
    EXPECT_EQ(button->accessibilityLabel(), labels[tag]);
    EXPECT_EQ(button->imageForState(UIControlStateNormal)->filePath(),
              themePath(std::string("Default/Comm/") + pictures[tag]));
  }
}

TEST_F(CommPageTest, DirectPressFlipsTheRadioAndRedrawsAtItsTime) {
  auto page = makePage();
  tap(*page->wifiButton());
  EXPECT_FALSE(shownSheet());
  advance(1.9);  // WiFi is off after its second, the picture not yet redrawn
  EXPECT_FALSE(kg::device::currentState().wifiEnabled);
  EXPECT_EQ(picture(page->wifiButton()), "wifi_on.png");
  advance(0.1);
  EXPECT_EQ(picture(page->wifiButton()), "wifi_off.png");

  tap(*page->dataButton());
  advance(2);
  EXPECT_FALSE(kg::device::currentState().cellularData);
  EXPECT_EQ(picture(page->dataButton()), "data_off.png");
  tap(*page->dataButton());
  advance(2);
  EXPECT_TRUE(kg::device::currentState().cellularData);
  EXPECT_EQ(picture(page->dataButton()), "data_on.png");

  tap(*page->bluetoothButton());
  tap(*page->locationButton());
  advance(1);
  EXPECT_EQ(picture(page->locationButton()), "location_off.png");
  EXPECT_EQ(picture(page->bluetoothButton()), "bluetooth_off.png");
  advance(2);
  EXPECT_EQ(picture(page->bluetoothButton()), "bluetooth_on.png");
  EXPECT_TRUE(kg::device::currentState().bluetoothPowered);
  EXPECT_FALSE(kg::device::currentState().locationServices);
}

TEST_F(CommPageTest, AcceptedAirplaneSheetRedrawsAirplaneDataAndWiFi) {
  ASSERT_TRUE(kg::shared::setSetting(kg::shared::kKestrelgateConfirmationDialog, true));
  auto page = makePage();
  tap(*page->airplaneButton());
  auto sheet = shownSheet();
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->title(), "Airplane Mode");
  EXPECT_EQ(sheet->buttonTitles(), (std::vector<std::string>{"Enable", "Dismiss"}));
  EXPECT_EQ(sheet->actionSheetStyle(), 2);
  EXPECT_EQ(sheet->tag(), 0);
  EXPECT_EQ(page->action(), "airplane");
  advance(3);  // the press's own redraws have run, and nothing changed
  EXPECT_FALSE(kg::device::currentState().airplaneMode);

  tap(*sheet->buttonAtIndex(0));
  EXPECT_FALSE(sheet->isVisible());
  advance(0.99);
  EXPECT_TRUE(kg::device::currentState().airplaneMode);
  EXPECT_EQ(picture(page->airplaneButton()), "airplane_off.png");
  advance(0.01);
  EXPECT_EQ(picture(page->airplaneButton()), "airplane_on.png");
  EXPECT_EQ(picture(page->dataButton()), "data_on.png");
  advance(1);
  EXPECT_EQ(picture(page->dataButton()), "data_off.png");
  EXPECT_EQ(picture(page->wifiButton()), "wifi_on.png");
  advance(1);
  EXPECT_EQ(picture(page->wifiButton()), "wifi_off.png");

  // Now on, so the sheet offers to disable it.
  tap(*page->airplaneButton());
  sheet = shownSheet();
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->buttonTitleAtIndex(0), "Disable");
}

TEST_F(CommPageTest, DismissChangesNothingButThePressesRedrawsRun) {
  ASSERT_TRUE(kg::shared::setSetting(kg::shared::kKestrelgateConfirmationDialog, true));
  auto page = makePage();
  tap(*page->wifiButton());
  auto sheet = shownSheet();
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->buttonTitleAtIndex(0), "Disable");
  // WiFi goes off elsewhere while the sheet is up; the sheet keeps its text.
  ASSERT_TRUE(kg::device::setRadioEnabled(Radio::WiFi, false));
  tap(*sheet->buttonAtIndex(1));
  EXPECT_EQ(sheet->buttonTitleAtIndex(0), "Disable");
  advance(1.9);
  EXPECT_EQ(picture(page->wifiButton()), "wifi_on.png");
  advance(0.1);
  EXPECT_EQ(picture(page->wifiButton()), "wifi_off.png");
  EXPECT_TRUE(kg::device::currentState().pendingRadioChanges.empty());
  EXPECT_FALSE(kg::device::currentState().wifiEnabled);
}

TEST_F(CommPageTest, TenQuickTapsEndShowingTheRadiosRealState) {
  auto page = makePage();
  for (int i = 0; i < 10; ++i) {
    tap(*page->bluetoothButton());
    advance(0.1);
  }
  advance(3);
  // Each tap flipped what was there then, while earlier changes were still
  // on their way; whatever the radio ends in, the picture says so.
  const bool powered = kg::device::currentState().bluetoothPowered;
  EXPECT_TRUE(kg::device::currentState().pendingRadioChanges.empty());
  EXPECT_EQ(picture(page->bluetoothButton()), powered ? "bluetooth_on.png" : "bluetooth_off.png");
}

TEST_F(CommPageTest, WithoutCellularDataAndPhoneAreDisabledButDrawn) {
  for (const char* model : {"iPod1,1", "iPad2,1"}) {
    SCOPED_TRACE(model);
    useModel(model);
    auto page = makePage();
    EXPECT_FALSE(page->dataButton()->isEnabled());
    EXPECT_FALSE(page->phoneButton()->isEnabled());
    EXPECT_EQ(picture(page->dataButton()), "data_off.png");
    EXPECT_EQ(picture(page->phoneButton()), "phone_on.png");
    EXPECT_TRUE(page->wifiButton()->isEnabled());
    tap(*page->dataButton());
    advance(3);
    EXPECT_TRUE(kg::device::currentState().pendingRadioChanges.empty());
    EXPECT_EQ(picture(page->dataButton()), "data_off.png");
  }
}

TEST_F(CommPageTest, PhoneButtonDoesNothing) {
  for (bool confirmation : {false, true}) {
    ASSERT_TRUE(kg::shared::setSetting(kg::shared::kKestrelgateConfirmationDialog, confirmation));
    auto page = makePage();
    // Scrolled down to the second row, where the finger can reach it.
    std::dynamic_pointer_cast<UIScrollView>(page->subviews().front())
        ->setContentOffset(CGPointMake(0, 90));
    ASSERT_EQ(window->hitTest(CGPointMake(37, 36)), page->phoneButton());
    tap(*page->phoneButton());
    page->commOptions(page->phoneButton());
    EXPECT_FALSE(shownSheet());
    EXPECT_EQ(page->action(), "");
  }
  EXPECT_TRUE(kg::device::currentState().pendingRadioChanges.empty());
}

TEST_F(CommPageTest, AScheduledRedrawKeepsThePageUntilItHasRun) {
  std::weak_ptr<CommPlugin> weak;
  {
    auto page = makePage();
    weak = page;
    tap(*page->wifiButton());
    page->removeFromSuperview();
    window.reset();
  }
  EXPECT_FALSE(weak.expired());
  advance(2);
  EXPECT_TRUE(weak.expired());
}

TEST_F(CommPageTest, MissingClassesReadAsOffAndSetNothing) {
  std::vector<Class> registered;
  for (const char* name :
       {"SBTelephonyManager", "SBWiFiManager", "BluetoothManager", "CLLocationManager"}) {
    registered.push_back(NSClassFromString(name));
    NSRegisterClass(std::make_shared<kg::ClassOf<NSObject>>(name));
  }
  auto page = makePage();
  for (const auto& button : {page->airplaneButton(), page->bluetoothButton(),
                             page->locationButton(), page->wifiButton()})
    tap(*button);
  advance(3);
  EXPECT_TRUE(kg::device::currentState().pendingRadioChanges.empty());
  EXPECT_EQ(picture(page->wifiButton()), "wifi_off.png");
  EXPECT_EQ(picture(page->locationButton()), "location_off.png");
  for (const auto& cls : registered) NSRegisterClass(cls);
}

TEST_F(CommPageTest, EachPageAndEachRedrawShowTheThemeAndRadiosOfItsMoment) {
  for (const auto& images : kg::comm::kToggleImages) {
    device.writePNG(themePath(std::string("Frost/Comm/") + images.on));
    device.writePNG(themePath(std::string("Frost/Comm/") + images.off));
  }
  auto first = makePage();
  EXPECT_EQ(picturePath(first->wifiButton()), themePath("Default/Comm/wifi_on.png"));

  // Between two openings: another theme, and WiFi turned off elsewhere.
  ASSERT_TRUE(kg::shared::setSetting(kg::shared::kKestrelgateCurrentTheme, "Frost"));
  ASSERT_TRUE(kg::device::setRadioEnabled(Radio::WiFi, false));
  advance(3);
  auto second = makePage();
  EXPECT_EQ(picturePath(second->wifiButton()), themePath("Frost/Comm/wifi_off.png"));
  EXPECT_EQ(picturePath(second->airplaneButton()), themePath("Frost/Comm/airplane_off.png"));
  // Frost has no phone picture: the folder form does not fall back.
  EXPECT_EQ(picturePath(second->phoneButton()), "(none)");

  // A redraw resolves the theme again.
  ASSERT_TRUE(kg::shared::setSetting(kg::shared::kKestrelgateCurrentTheme, "Default"));
  tap(*second->locationButton());
  advance(1);
  EXPECT_EQ(picturePath(second->locationButton()), themePath("Default/Comm/location_off.png"));
  EXPECT_EQ(picturePath(second->wifiButton()), themePath("Frost/Comm/wifi_off.png"));
}

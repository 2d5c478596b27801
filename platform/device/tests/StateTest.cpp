#include <CoreFoundation/CFNotificationCenter.h>
#include <KGDevice/RadioOwner.h>
#include <KGDevice/State.h>
#include <KGFoundation/DevicePath.h>
#include <KGRuntime/Clock.h>
#include <KGTesting/TemporaryDevice.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

using kg::device::Radio;
using kg::device::State;

class StateTest : public ::testing::Test {
 protected:
  kg::testing::TemporaryDevice device_;
};

TEST_F(StateTest, ANewDeviceHasNoCellularDataWithoutARadio) {
  EXPECT_TRUE(kg::device::currentState().cellularData);
  ASSERT_TRUE(kg::device::writeProfile(*kg::device::presetProfile("iPod1,1")));
  State s = kg::device::currentState();
  EXPECT_FALSE(s.cellularData);
  EXPECT_TRUE(s.wifiEnabled);
  EXPECT_FALSE(s.poweredOn);
  EXPECT_EQ(s.springBoardStartCount, 0);
}

TEST_F(StateTest, UpdatesAreKeptInTheDeviceRoot) {
  ASSERT_TRUE(kg::device::updateState([](State& s) {
    s.locked = true;
    s.frontmostApplication = "com.apple.camera";
    s.springBoardStartCount = 3;
    s.bootTime = 1325376000.5;
  }));
  ASSERT_TRUE(kg::device::updateState([](State& s) { s.springBoardStartCount += 1; }));
  EXPECT_TRUE(std::filesystem::exists(device_.root() / "private/var/db/kgsim/state.plist"));
  State s = kg::device::currentState();
  EXPECT_TRUE(s.locked);
  EXPECT_EQ(s.frontmostApplication, "com.apple.camera");
  EXPECT_EQ(s.springBoardStartCount, 4);
  EXPECT_DOUBLE_EQ(s.bootTime, 1325376000.5);
}

TEST_F(StateTest, AirplaneModeTurnsRadiosOffAndGivesThemBack) {
  State s;
  s.wifiEnabled = false;
  s.cellularData = true;
  kg::device::applyRadio(s, Radio::AirplaneMode, true);
  EXPECT_TRUE(s.airplaneMode);
  EXPECT_FALSE(s.wifiEnabled);
  EXPECT_FALSE(s.cellularData);
  kg::device::applyRadio(s, Radio::AirplaneMode, true);  // again: nothing to remember anew
  kg::device::applyRadio(s, Radio::AirplaneMode, false);
  EXPECT_FALSE(s.airplaneMode);
  EXPECT_FALSE(s.wifiEnabled);
  EXPECT_TRUE(s.cellularData);
}

TEST_F(StateTest, RadioChangesCompleteAfterTheirDelayOnTheRunLoop) {
  kg::useVirtualClock();
  kg::device::RadioOwner owner;
  EXPECT_DOUBLE_EQ(kg::device::radioDelay(kg::device::currentProfile(), Radio::WiFi), 1.0);
  kg::device::setRadioEnabled(Radio::WiFi, false);
  EXPECT_TRUE(kg::device::radioEnabled(Radio::WiFi));
  kg::advanceVirtualClock(0.9);
  EXPECT_TRUE(kg::device::radioEnabled(Radio::WiFi));
  kg::advanceVirtualClock(0.2);
  EXPECT_FALSE(kg::device::radioEnabled(Radio::WiFi));

  // Changes are carried out in the order asked; the last one asked stands.
  kg::device::setRadioEnabled(Radio::Bluetooth, true);
  kg::advanceVirtualClock(0.3);
  kg::device::setRadioEnabled(Radio::Bluetooth, false);
  EXPECT_EQ(kg::device::currentState().pendingRadioChanges.size(), 2u);
  kg::advanceVirtualClock(0.3);
  EXPECT_TRUE(kg::device::radioEnabled(Radio::Bluetooth));
  kg::advanceVirtualClock(1);
  EXPECT_FALSE(kg::device::radioEnabled(Radio::Bluetooth));
  EXPECT_TRUE(kg::device::currentState().pendingRadioChanges.empty());

  kg::device::setRadioEnabled(Radio::AirplaneMode, true);
  kg::advanceVirtualClock(0.5);
  State s = kg::device::currentState();
  EXPECT_TRUE(s.airplaneMode);
  EXPECT_FALSE(s.cellularData);
}

int announcements = 0;

TEST_F(StateTest, ChangesOfDifferentRadiosCompleteInTheOrderAskedEachAnnouncedOnce) {
  kg::useVirtualClock();
  kg::device::RadioOwner owner;
  CFNotificationCenterAddObserver(
      CFNotificationCenterGetDarwinNotifyCenter(), &announcements,
      [](CFNotificationCenterRef, void*, const char*, const void*, const void*) {
        ++announcements;
      },
      kg::device::kRadioChangedNotification, nullptr,
      CFNotificationSuspensionBehaviorDeliverImmediately);
  // Bluetooth's half second may not overtake WiFi's second asked before it.
  kg::device::setRadioEnabled(Radio::WiFi, false);
  kg::device::setRadioEnabled(Radio::Bluetooth, true);
  kg::advanceVirtualClock(0.6);
  EXPECT_FALSE(kg::device::radioEnabled(Radio::Bluetooth));
  EXPECT_EQ(announcements, 0);
  kg::advanceVirtualClock(0.5);
  kg::advanceVirtualClock(0);
  State s = kg::device::currentState();
  EXPECT_FALSE(s.wifiEnabled);
  EXPECT_TRUE(s.bluetoothPowered);
  EXPECT_TRUE(s.pendingRadioChanges.empty());
  EXPECT_GE(announcements, 1);  // close posts may arrive as one
  int seen = announcements;
  kg::advanceVirtualClock(5);
  EXPECT_EQ(announcements, seen);
  CFNotificationCenterRemoveEveryObserver(CFNotificationCenterGetDarwinNotifyCenter(),
                                          &announcements);
}

}  // namespace

// The program's delegate in this process: what it posts as the program
// comes and goes, and its colours from text.
#include <CoreFoundation/CFNotificationCenter.h>
#include <Foundation/NSNotificationCenter.h>
#include <Foundation/NSRunLoop.h>
#include <KGTesting/TemporaryDevice.h>
#include <Shared/Notifications.h>
#include <gtest/gtest.h>

#include "AppDelegate.h"

namespace {

// Drives the delegate's life-cycle methods by hand and counts what it posts. Darwin posts that ask
// for a settings reload reach a plain callback and a global counter, while table updates reach a
// block and a fixture member. The fixture registers both observers before a test body runs and
// removes them afterwards. A Darwin post counts once the main run loop has turned, so those steps
// go through a helper that waits. The second test checks colours made from text.
int reloads = 0;
void countReload(CFNotificationCenterRef, void*, const char*, const void*, const void*) {
  ++reloads;
}

class AppDelegateTest : public kg::testing::TemporaryDeviceTest {
 protected:
  AppDelegateTest() {
    // The counter is global and outlives a fixture, so it starts again from zero here.
    reloads = 0;
    CFNotificationCenterAddObserver(CFNotificationCenterGetDarwinNotifyCenter(), nullptr,
                                    countReload, kg::shared::kReloadSettingsNotification, nullptr,
                                    CFNotificationSuspensionBehaviorDeliverImmediately);
    token_ = NSNotificationCenter::defaultCenter().addObserver(
        kg::shared::kUpdateTablesNotification, [this] { ++tableUpdates; });
  }
  // The block holds this fixture's address, so it must be unregistered before the fixture is gone.
  ~AppDelegateTest() override {
    CFNotificationCenterRemoveEveryObserver(CFNotificationCenterGetDarwinNotifyCenter(), nullptr);
    NSNotificationCenter::defaultCenter().removeObserver(token_);
  }
  // Each post of this process is delivered by the next pass of its run loop.
  static int reloadsAfter(const std::function<void()>& step) {
    const int before = reloads;
    step();
    // Ends at the first delivery, or at the limit of 10, so a step that posts nothing yields 0
    // instead of hanging.
    NSRunLoop::mainRunLoop().runUntil([&] { return reloads > before; }, 10);
    return reloads - before;
  }

  AppDelegate delegate;
  UIApplication& app = *UIApplication::sharedApplication();
  int tableUpdates = 0;

 private:
  int token_ = 0;
};

TEST_F(AppDelegateTest, LeavingPostsReloadSettingsAtEachStepAndComingBackUpdatesTablesOnce) {
  EXPECT_EQ(reloadsAfter([&] { delegate.applicationWillResignActive(app); }), 1);
  EXPECT_EQ(reloadsAfter([&] { delegate.applicationDidEnterBackground(app); }), 1);
  EXPECT_EQ(reloadsAfter([&] { delegate.applicationWillTerminate(app); }), 1);
  delegate.applicationWillEnterForeground(app);
  EXPECT_EQ(tableUpdates, 0);
  delegate.applicationDidBecomeActive(app);
  EXPECT_EQ(tableUpdates, 1);
}

TEST_F(AppDelegateTest, ColoursFromText) {
  auto pink = AppDelegate::colorWithHexString(" ffd2d2\n");
  EXPECT_EQ(*pink, *UIColor::colorWithRed(1, 210 / 255.0, 210 / 255.0, 1));
  // With the "#" this is no six-digit colour, so the gray colour is the answer.
  EXPECT_EQ(*AppDelegate::colorWithHexString("#333333"), *UIColor::grayColor());
}

}  // namespace

// The camera screens and the entry panel in this process, in a window of
// their own, on the virtual clock: what the end-to-end test cannot reach
// (threads, the blocking form, dropped requests) and the move rules.
#include <Foundation/NSRunLoop.h>
#include <KGTesting/TemporaryDevice.h>
#include <KGUIKit/Dump.h>
#include <KGUIKit/Gestures.h>
#include <KGUIKit/ScreenVerbs.h>
#include <Shared/Defaults.h>
#include <Shared/Keys.h>
#include <Shared/Settings.h>
#include <UIKit/UIButton.h>
#include <UIKit/UINavigationController.h>
#include <UIKit/UIWindow.h>
#include <dispatch/dispatch.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "AppBundlePanel.h"
#include "LumisnapBundleViewController.h"
#include "LumisnapModeViewController.h"
#include "logic/CameraBundleTable.h"

namespace {

using kg::prefs::cameraBundleEntry;
using kg::prefs::defaultCameraBundleEntry;

// Runs the real camera screens and the shared entry panel inside the test process, where a test
// can call them directly, type into their fields and use threads. The fixture supplies a window,
// default settings and a virtual clock, and a screen is shown inside a navigation controller
// before gestures or text dumps are used on it. The panel is one shared object that takes one
// request at a time, so whatever a test leaves up must be answered before the next test. The panel
// tests cover its block form and its blocking form, from the main thread and from another.
const plist::Value kCamera = cameraBundleEntry("Camera+", "com.tap.cameraplus");

class CameraScreensTest : public kg::testing::TemporaryDeviceTest {
 protected:
  CameraScreensTest() {
    // Chosen before any window or screen exists, so that the delays they ask for are counted on
    // this clock.
    kg::useVirtualClock();
    window_ = kg::initWithFrame<UIWindow>(CGRectMake(0, 0, 320, 480));
    window_->makeKeyAndVisible();
    plist::Dictionary settings = kg::shared::defaultMainSettings();
    EXPECT_TRUE(kg::shared::writeMainSettings(settings));
  }
  ~CameraScreensTest() override {
    // Whatever a test left up goes, so that the shared panel is free again.
    if (auto alert = panel()->alertView()) panel()->alertView(alert, 0);
    // Lets work put off by the dismissal run while the window still exists; members go after this
    // body.
    kg::advanceVirtualClock(1);
  }

  static std::shared_ptr<AppBundlePanel> panel() { return AppBundlePanel::sharedPanel(); }

  template <class Screen>
  std::shared_ptr<Screen> show() {
    auto screen = std::make_shared<Screen>();
    EXPECT_TRUE(screen->initWithStyle(UITableViewStyleGrouped));
    // The screen sits in a navigation controller, and the window takes that as its root. The
    // caller gets the screen itself, to call its own methods.
    auto navigation = kg::initWith<UINavigationController>(
        &UINavigationController::initWithRootViewController, screen);
    window_->setRootViewController(navigation);
    settle();
    return screen;
  }

  // Lets the delayed reloads and the panel's focus happen.
  void settle() {
    kg::advanceVirtualClock(0.5);
    // Reloads may have replaced rows, so layout has to follow before a test looks at them or aims
    // a gesture.
    window_->layoutIfNeeded();
  }

  std::string screenText() {
    window_->layoutIfNeeded();
    return kg::ui::dumpText(*window_);
  }

  std::shared_ptr<UIWindow> window_;
};

TEST_F(CameraScreensTest, MovesRewriteTheListAndStayAboveTheInsertRow) {
  const plist::Value third = cameraBundleEntry("Third", "com.third");
  ASSERT_TRUE(kg::shared::writeCameraBundleList({defaultCameraBundleEntry(), kCamera, third}));
  auto screen = show<LumisnapBundleViewController>();
  // The insert row and the grips exist only in editing mode, so this comes before the moves.
  screen->setEditingMode();
  settle();
  // The arguments are section and row of the start, then of the target. Row 0 goes to row 2, the
  // last of three entries, and the default camera ends up last in the stored list.
  ASSERT_EQ(kg::ui::moveRow(*window_, 0, 0, 0, 2), kg::Outcome::done());
  settle();
  EXPECT_EQ(kg::shared::readCameraBundleList(),
            (plist::Array{kCamera, third, defaultCameraBundleEntry()}));
  // Below "New Camera Bundle" nothing changes, and that row has no grip.
  ASSERT_EQ(kg::ui::moveRow(*window_, 0, 0, 0, 3), kg::Outcome::done());
  settle();
  EXPECT_EQ(kg::shared::readCameraBundleList(),
            (plist::Array{kCamera, third, defaultCameraBundleEntry()}));
  EXPECT_NE(kg::ui::moveRow(*window_, 0, 3, 0, 0), kg::Outcome::done());
  EXPECT_NE(screenText().find("cell \"New Camera Bundle\" (insert) at"), std::string::npos)
      << screenText();
}

TEST_F(CameraScreensTest, ModeScreenWritesPhotoWhenUnsetAndShowsItsFooter) {
  // Default settings may hold a mode already, so the key is taken out to give the screen something
  // to fill in.
  ASSERT_TRUE(kg::shared::updateMainSettings(
      [](plist::Dictionary& settings) { settings.erase(kg::shared::kKestrelgateCameraMode); }));
  show<LumisnapModeViewController>();
  auto stored = kg::shared::readMainSettings();
  // Presence is checked on its own, since a 0 means something only once the key is known to be
  // there.
  ASSERT_NE(plist::valueForKey(stored, kg::shared::kKestrelgateCameraMode), nullptr);
  EXPECT_EQ(plist::integerForKey(stored, kg::shared::kKestrelgateCameraMode), 0);
  EXPECT_NE(screenText().find("Camera Mode only works with the Default Camera."),
            std::string::npos);
}

// --- The panel.

TEST_F(CameraScreensTest, InitialTextsEnableOkAndASecondRequestIsDropped) {
  int calls = 0, dropped = 0;
  std::optional<std::string> app, bundle;
  AppBundlePanel::showWithTitle("First", "Camera+", "com.tap", [&](bool ok, auto a, auto b) {
    EXPECT_TRUE(ok);
    ++calls;
    app = a;
    bundle = b;
  });
  // Asked for while the first request is still up. It is dropped without a call to its block,
  // which is why the count stays 0 to the end, even after the first one is answered.
  AppBundlePanel::showWithTitle("Second", [&](bool, auto, auto) { ++dropped; });
  settle();
  auto alert = panel()->alertView();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "First");
  // Both initial texts are filled in, so OK is usable before anything is typed.
  EXPECT_TRUE(alert->buttonAtIndex(1)->isEnabled());
  EXPECT_TRUE(panel()->appnameTextField()->isFirstResponder());
  // The gesture wants window coordinates, and converting to a null view gives those.
  kg::ui::tap(*window_, alert->buttonAtIndex(1)->convertPointToView({10, 10}, nullptr));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(dropped, 0);
  EXPECT_EQ(app, "Camera+");
  EXPECT_EQ(bundle, "com.tap");
  EXPECT_FALSE(panel()->showing());
  EXPECT_EQ(screenText().find("keyboard"), std::string::npos) << screenText();
}

TEST_F(CameraScreensTest, WithoutEmptyCheckingOkIsLeftAsTheAlertMadeIt) {
  // The switch belongs to the class, not to one request, so it has to be turned on again for the
  // tests that follow.
  AppBundlePanel::setCheckingEmptyEnabled(false);
  AppBundlePanel::showWithTitle("Add", [](bool, auto, auto) {});
  settle();
  EXPECT_TRUE(panel()->alertView()->buttonAtIndex(1)->isEnabled());
  AppBundlePanel::setCheckingEmptyEnabled(true);
  // With checking on again, typing is what makes the panel look at its fields: "x" alone leaves
  // the bundle empty and disables OK, and "y" in the other field enables it.
  panel()->appnameTextField()->insertText("x");
  EXPECT_FALSE(panel()->alertView()->buttonAtIndex(1)->isEnabled());
  panel()->bundleidTextField()->insertText("y");
  EXPECT_TRUE(panel()->alertView()->buttonAtIndex(1)->isEnabled());
}

TEST_F(CameraScreensTest, BlockFormFromAnotherThreadShowsOnTheMainQueue) {
  std::atomic<bool> answered = false;
  std::thread caller([&] {
    AppBundlePanel::showWithTitle("From a thread", [&](bool ok, auto, auto) {
      EXPECT_TRUE(kg::isMainThread());
      EXPECT_FALSE(ok);
      answered = true;
    });
  });
  // The block form does not wait for an answer, so the thread can end before the panel has
  // appeared.
  caller.join();
  // Scheduled, not shown, until the main queue runs.
  EXPECT_FALSE(panel()->showing());
  ASSERT_TRUE(NSRunLoop::mainRunLoop().runUntil([] { return panel()->showing(); }, 10));
  // Answers as Cancel. The block runs within this call, so the flag can be checked on the next
  // line.
  panel()->alertView(panel()->alertView(), 0);
  EXPECT_TRUE(answered);
}

TEST_F(CameraScreensTest, BlockingFormKeepsTheRunLoopTurningUntilAnswered) {
  // The "user" answers from a timer, which only a turning run loop fires.
  kg::performAfterDelay(3, [] {
    auto p = AppBundlePanel::sharedPanel();
    p->bundleidTextField()->becomeFirstResponder();
    p->bundleidTextField()->insertText("com.new");
    // Return in the bundle field closes the panel as OK, so no button is needed.
    p->bundleidTextField()->insertText("\n");
  });
  // Both texts go in as initial values and come out as the answer: "New" is kept as it was, and
  // the empty bundle is filled by the timer.
  std::optional<std::string> app = "New", bundle;
  const double start = kg::now();
  EXPECT_TRUE(AppBundlePanel::showWithTitle("Blocking", app, bundle));
  // The answer comes 3 seconds on, so a smaller difference would mean that the call did not wait
  // for it.
  EXPECT_GE(kg::now() - start, 3);
  EXPECT_EQ(app, "New");
  EXPECT_EQ(bundle, "com.new");

  // While one is up, a blocking request returns at once and keeps its texts.
  AppBundlePanel::showWithTitle("Up", [](bool, auto, auto) {});
  std::optional<std::string> keptApp = "kept", keptBundle;
  EXPECT_FALSE(AppBundlePanel::showWithTitle("Dropped", keptApp, keptBundle));
  EXPECT_EQ(keptApp, "kept");
  EXPECT_EQ(panel()->alertView()->title(), "Up");
}

TEST_F(CameraScreensTest, BlockingFormFromAnotherThreadWaitsForTheAnswer) {
  // The main thread waits inside the panel, so the "user" is a timer.
  bool shownOnMain = false;
  kg::performAfterDelay(2, [&] {
    auto p = AppBundlePanel::sharedPanel();
    shownOnMain = p->showing() && kg::isMainThread();
    p->appnameTextField()->insertText("Only a name");
    // Cancels although a name has been typed, to show that the typed text is not handed back.
    p->alertView(p->alertView(), 0);
  });
  // Atomic because the main thread polls it while the other one writes. The plain variables below
  // are read after the join, which orders them.
  std::atomic<bool> returned = false;
  std::optional<std::string> app, bundle = "replaced";
  bool ok = true;
  std::thread caller([&] {
    ok = AppBundlePanel::showWithTitle("Blocking", app, bundle);
    returned = true;
    // Wakes the waiting main loop to see it.
    dispatch_async(dispatch_get_main_queue(), [] {});
  });
  EXPECT_TRUE(NSRunLoop::mainRunLoop().runUntil([&] { return returned.load(); }, 10));
  caller.join();
  EXPECT_TRUE(shownOnMain);
  EXPECT_FALSE(ok);
  EXPECT_EQ(app, std::nullopt);
  // A cancelled request clears its texts, even the "replaced" it came with, whereas a dropped one
  // leaves them untouched.
  EXPECT_EQ(bundle, std::nullopt);
}

}  // namespace

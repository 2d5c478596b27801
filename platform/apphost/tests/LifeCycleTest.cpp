/*
 * Checks the application's life cycle, the turning of windows and the place of the root screen by
 * calling kg::app functions directly in the test process. Recorder and Screen stand in for a
 * program's delegate and view controller and write down the calls they receive as strings,
 * together with the state or width seen during the call. Comparing whole lists of strings
 * therefore catches missing, extra and misordered calls as well as calls made too early.
 */
#include <KGAppHost/ProgramHost.h>
#include <UIKit/UINavigationController.h>
#include <UIKit/UIViewController.h>
#include <UIKit/UIWindow.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each entry joins the event with the application's state at the moment of the call, not after the
// move: going to the background must read "willResignActive inactive" before "didEnterBackground
// background".
class Recorder : public NSObject, public UIApplicationDelegate {
 public:
  std::vector<std::string> events;
  bool application(UIApplication& app, const plist::Dictionary&) override {
    events.push_back(std::string("didFinishLaunching ") +
                     kg::app::stateName(app.applicationState()));
    return true;
  }
  void applicationDidBecomeActive(UIApplication& app) override { note("didBecomeActive", app); }
  void applicationWillResignActive(UIApplication& app) override { note("willResignActive", app); }
  void applicationDidEnterBackground(UIApplication& app) override {
    note("didEnterBackground", app);
  }
  void applicationWillEnterForeground(UIApplication& app) override {
    note("willEnterForeground", app);
  }
  void applicationWillTerminate(UIApplication& app) override { note("willTerminate", app); }

 private:
  void note(const char* event, UIApplication& app) {
    events.push_back(std::string(event) + " " + kg::app::stateName(app.applicationState()));
  }
};

// Each move with the events it sends and the state each event sees; moves
// that do not apply send nothing.
TEST(LifeCycle, MovesSendTheDelegateItsEventsInThePhonesOrder) {
  auto app = kg::plainInit<UIApplication>();
  auto recorder = kg::plainInit<Recorder>();
  app->setDelegate(recorder);
  struct Case {
    const char* move;
    std::vector<std::string> events;
    UIApplicationState after;
  };
  // A name that matches none of the three counts as terminate. The final return gives the lambda
  // the same return type in every branch; the loop below ignores the result and judges by events
  // and state.
  auto run = [&](const std::string& move) {
    if (move == "launch") return kg::app::launch(*app, {});
    if (move == "background") return kg::app::enterBackground(*app);
    if (move == "foreground") return kg::app::enterForeground(*app);
    kg::app::terminate(*app);
    return true;
  };
  // The cases share one application, so each starts in the state the one before left, and their
  // order matters. The first "foreground" comes while active and the second "background" while
  // already in the background, hence their empty lists.
  for (const Case& c : std::vector<Case>{
           {"launch",
            {"didFinishLaunching inactive", "didBecomeActive active"},
            UIApplicationStateActive},
           {"foreground", {}, UIApplicationStateActive},
           {"background",
            {"willResignActive inactive", "didEnterBackground background"},
            UIApplicationStateBackground},
           {"background", {}, UIApplicationStateBackground},
           {"foreground",
            {"willEnterForeground inactive", "didBecomeActive active"},
            UIApplicationStateActive},
           {"terminate",
            {"willResignActive inactive", "willTerminate inactive"},
            UIApplicationStateInactive},
       }) {
    recorder->events.clear();
    run(c.move);
    EXPECT_EQ(recorder->events, c.events) << c.move;
    EXPECT_EQ(app->applicationState(), c.after) << c.move;
  }
  // Terminated from the background: no resign.
  kg::app::launch(*app, {});
  kg::app::enterBackground(*app);
  // Drops the events of the launch and the move to the background, so that only those of terminate
  // are compared.
  recorder->events.clear();
  kg::app::terminate(*app);
  EXPECT_EQ(recorder->events, (std::vector<std::string>{"willTerminate background"}));
}

}  // namespace

namespace {

// Portrait is accepted in either case; the landscape flag opens the other orientations too.
class Screen : public UIViewController {
 public:
  bool landscape = false;
  std::vector<std::string> calls;
  bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation o) override {
    return landscape || o == UIInterfaceOrientationPortrait;
  }
  void willAnimateRotationToInterfaceOrientation(UIInterfaceOrientation o, double) override {
    // The width is read during the call, which shows whether the layout came before the notice.
    // The cast keeps the text at "480", without decimals.
    calls.push_back("willAnimate " + std::to_string(o) + " at width " +
                    std::to_string(static_cast<int>(view()->bounds().size.width)));
  }
};

// A window turns with the device when its screen in front agrees.
TEST(Rotation, TheScreenInFrontDecides) {
  // An agreeing screen gets a window 480 wide and one call, where 3 is the value of landscape
  // right. A refusing one keeps the width of 320 and must not be called at all.
  for (bool landscape : {true, false}) {
    auto window = kg::initWithFrame<UIWindow>(CGRectMake(0, 0, 320, 480));
    auto screen = kg::plainInit<Screen>();
    screen->landscape = landscape;
    window->setRootViewController(screen);
    kg::app::turnScreen(*window, UIInterfaceOrientationLandscapeRight);
    EXPECT_EQ(window->frame().size.width, landscape ? 480 : 320);
    EXPECT_EQ(screen->calls, landscape ? std::vector<std::string>{"willAnimate 3 at width 480"}
                                       : std::vector<std::string>{});
  }
}

// A screen in a navigation stack is laid out for the turned window, bar and
// all, before it hears of the turn.
TEST(Rotation, TheTopOfANavigationStackHasItsNewSizeWhenTold) {
  auto window = kg::initWithFrame<UIWindow>(CGRectMake(0, 0, 320, 480));
  auto screen = kg::plainInit<Screen>();
  screen->landscape = true;
  auto navigation = kg::initWith<UINavigationController>(
      &UINavigationController::initWithRootViewController, screen);
  window->setRootViewController(navigation);
  kg::app::turnScreen(*window, UIInterfaceOrientationLandscapeRight);
  // The single entry shows that the screen inside the stack is told once, and already has the new
  // width by then.
  EXPECT_EQ(screen->calls, std::vector<std::string>{"willAnimate 3 at width 480"});
  EXPECT_EQ(navigation->navigationBar()->frame().size.width, 480);
  // Turning back must shrink the screen's view again, not just widen it on the way out.
  kg::app::turnScreen(*window, UIInterfaceOrientationPortrait);
  EXPECT_EQ(screen->view()->frame().size.width, 320);
}

// The root screen lies below the status bar, turned or not, and takes the
// bar's place while the application hides it.
TEST(StatusBarPlace, TheRootScreenTakesItWhileTheBarIsHidden) {
  auto window = kg::initWithFrame<UIWindow>(CGRectMake(0, 0, 320, 480));
  auto screen = kg::plainInit<Screen>();
  screen->landscape = true;
  window->setRootViewController(screen);
  window->makeKeyAndVisible();
  kg::app::turnScreen(*window, UIInterfaceOrientationLandscapeRight);
  // Turned, the window is 320 high; the bar takes the top 20, which leaves 300 for the screen.
  // Hiding the bar gives the full 320 from y = 0.
  EXPECT_EQ(screen->view()->frame(), CGRectMake(0, 20, 480, 300));
  auto app = UIApplication::sharedApplication();
  app->setStatusBarHidden(true);
  EXPECT_EQ(screen->view()->frame(), CGRectMake(0, 0, 480, 320));
  // Besides checking the way back, this leaves the shared application with its bar showing for
  // tests that run later in the same process.
  app->setStatusBarHidden(false);
  EXPECT_EQ(screen->view()->frame(), CGRectMake(0, 20, 480, 300));
}

}  // namespace

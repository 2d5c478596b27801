/*
 * Checks what the status bar shows against the things it follows: the device's profile, state and
 * overrides, the clock and the application's settings. The tests set these first and then make a
 * bar or ask for one of its texts, reading the result from a text dump, from the bar's subviews or
 * from the returned string. Tests that write to the device hold a TemporaryDevice while they run.
 * The application object is shared, so a setting made on it in one test can reach a later one in
 * the same process.
 */
#include <Foundation/NSRunLoop.h>
#include <KGAppHost/StatusBar.h>
#include <KGDevice/Profile.h>
#include <KGDevice/State.h>
#include <KGDevice/StatusBarOverrides.h>
#include <KGDevice/VirtualDay.h>
#include <KGRuntime/Clock.h>
#include <KGTesting/LoopbackServer.h>
#include <KGTesting/TemporaryDevice.h>
#include <KGUIKit/DrawingContext.h>
#include <KGUIKit/Dump.h>
#include <UIKit/UIActivityIndicatorView.h>
#include <UIKit/UIApplication.h>
#include <UIKit/UILabel.h>
#include <UIKit/UIWebView.h>
#include <UIKit/UIWindow.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

// Puts a new bar into the window, reads its spinner and takes the bar out again. A null bar, as
// when the status bar is hidden, has no subviews to walk and so counts as no spinner.
bool spinnerShown(UIWindow& window) {
  auto bar = kg::app::showStatusBar(window);
  bool shown = false;
  for (const auto& view : bar ? bar->subviews() : std::vector<std::shared_ptr<UIView>>{}) {
    if (auto spinner = std::dynamic_pointer_cast<UIActivityIndicatorView>(view)) {
      shown = spinner->isAnimating();
    }
  }
  // Without this, repeated calls on the same window would pile up bars in it.
  if (bar) bar->removeFromSuperview();
  return shown;
}

// What a fresh bar shows, one thing a line.
std::string shown() {
  auto window = kg::initWithFrame<UIWindow>(CGRectMake(0, 0, 320, 480));
  auto bar = kg::app::makeStatusBar(320, false);
  EXPECT_EQ(bar->frame().size.height, kg::app::kStatusBarHeight);
  window->addSubview(bar);
  return kg::ui::dumpText(*window);
}

TEST(StatusBar, FollowsTheModelTheRadiosAndTheLock) {
  kg::testing::TemporaryDevice device;
  // The strings in shows and hides are looked up as substrings of the dump, so a bare "Kestrel
  // Mobile" in hides rules that text out in a label or anywhere else.
  struct Case {
    const char* model;
    bool airplane, wifi, bluetooth, locked;
    std::vector<const char*> shows, hides;
  };
  // The cases cover a phone with its radios in use, airplane mode with Bluetooth still on, a
  // locked phone, whose lock glyph appears while the time does not, and an iPod, which has its own
  // name for a carrier and no signal glyph.
  const std::vector<Case> cases = {
      {"iPhone3,1",
       false,
       true,
       false,
       false,
       {"glyph signal", "label \"Kestrel Mobile\"", "glyph wifi", "label \"9:41 AM\"",
        "label \"80%\"", "glyph battery 80%"},
       {"glyph airplane", "glyph bluetooth", "glyph lock"}},
      {"iPhone3,1",
       true,
       false,
       true,
       false,
       {"glyph airplane", "glyph bluetooth"},
       {"glyph signal", "Kestrel Mobile", "glyph wifi"}},
      {"iPhone3,1", false, false, false, true, {"glyph lock"}, {"9:41 AM"}},
      {"iPod4,1", false, true, false, false, {"label \"iPod\"", "glyph wifi"}, {"glyph signal"}},
  };
  for (const Case& c : cases) {
    // Profile, state and overrides are all written before shown() makes its bar, and each case
    // sets all five state fields, so nothing carries over from the case before.
    ASSERT_TRUE(kg::device::writeProfile(*kg::device::presetProfile(c.model)));
    kg::device::updateState([&](kg::device::State& s) {
      s.airplaneMode = c.airplane;
      s.wifiEnabled = c.wifi;
      s.bluetoothPowered = c.bluetooth;
      s.locked = c.locked;
      // Not a whole percentage on purpose: 0.804 is 80.4 percent, and both the label and the glyph
      // must give it as 80%.
      s.batteryLevel = 0.804;
    });
    // Only the time is fixed here. The two nullopt values leave battery and carrier to the state
    // and the profile, which the first case relies on.
    ASSERT_TRUE(kg::device::writeStatusBarOverrides({"9:41 AM", std::nullopt, std::nullopt}));
    const std::string text = shown();
    for (const char* s : c.shows)
      EXPECT_NE(text.find(s), std::string::npos) << s << " in\n" << text;
    for (const char* s : c.hides)
      EXPECT_EQ(text.find(s), std::string::npos) << s << " in\n" << text;
  }
}

TEST(StatusBar, WritesDarkOnTheGreyBarAndWhiteOnTheBlackOnes) {
  kg::testing::TemporaryDevice device;
  for (auto [style, dark] : {std::pair{UIStatusBarStyleDefault, true},
                             std::pair{UIStatusBarStyleBlackOpaque, false},
                             std::pair{UIStatusBarStyleBlackTranslucent, false}}) {
    // Counts the labels seen, since the colour check inside the loop would pass unnoticed on a bar
    // that had none.
    int labels = 0;
    auto bar = kg::app::makeStatusBar(320, false, style);
    for (const auto& view : bar->subviews()) {
      auto label = std::dynamic_pointer_cast<UILabel>(view);
      if (!label) continue;
      ++labels;
      // The red component alone is enough to tell dark text from white: below 0.5 counts as dark.
      EXPECT_EQ(kg::ui::rgbaOf(*label->textColor()).r < 0.5, dark) << label->text();
    }
    EXPECT_GE(labels, 2) << style;
  }
}

TEST(StatusBar, OverridesReplaceTheTimeBatteryAndCarrierUntilCleared) {
  kg::testing::TemporaryDevice device;
  ASSERT_TRUE(kg::device::writeProfile(*kg::device::presetProfile("iPhone3,1")));
  // Differs from the 100 in the override, so that the 50% read at the end can only come from the
  // state.
  kg::device::updateState([](kg::device::State& s) { s.batteryLevel = 0.5; });
  ASSERT_TRUE(kg::device::writeStatusBarOverrides({"12:00 PM", 100, "Carrier"}));
  EXPECT_EQ(kg::app::statusBarTime(), "12:00 PM");
  EXPECT_EQ(kg::app::statusBarBattery(), "100%");
  EXPECT_EQ(kg::app::statusBarCarrier(), "Carrier");
  // Airplane mode beats even an overridden carrier: the text becomes empty while the override is
  // still in place.
  kg::device::updateState([](kg::device::State& s) { s.airplaneMode = true; });
  EXPECT_EQ(kg::app::statusBarCarrier(), "");
  ASSERT_TRUE(kg::device::clearStatusBarOverrides());
  ASSERT_TRUE(kg::device::clearStatusBarOverrides());  // nothing left to clear is no failure
  EXPECT_EQ(kg::app::statusBarBattery(), "50%");
}

std::string hourAndMinute(std::time_t t) {
  std::tm tm{};
  ::localtime_r(&t, &tm);
  char text[16];
  std::strftime(text, sizeof text, "%I:%M %p", &tm);
  return text[0] == '0' ? text + 1 : text;
}

TEST(StatusBar, OnTheRealClockTheTimeIsTheLocalTime) {
  // The clock is read on both sides of the call because the minute may turn in between: with
  // 9:41:59 before and 9:42:00 after, either text is right.
  std::time_t before = std::time(nullptr);
  std::string shown = kg::app::statusBarTime();
  std::time_t after = std::time(nullptr);
  EXPECT_TRUE(shown == hourAndMinute(before) || shown == hourAndMinute(after)) << shown;
}

// In a process of its own: the switch to the virtual clock is for good.
TEST(StatusBarDeathTest, OnTheVirtualClockTheTimeIsTheDeviceClocks) {
  // The start is 9:41:00. Adding 59 seconds gives 9:41:59, still the same minute; adding 3 * 3600
  // + 2 more makes 10861 seconds in all, or 3 h 1 min 1 s, hence 12:42 PM. The texts go to stderr
  // because that is what EXPECT_EXIT matches.
  double nineFortyOne = kg::device::virtualDayStart(std::time(nullptr));
  EXPECT_EXIT(
      {
        kg::useVirtualClock(1000, nineFortyOne);
        std::string atStart = kg::app::statusBarTime();
        kg::advanceVirtualClock(59);
        std::string within = kg::app::statusBarTime();
        kg::advanceVirtualClock(3 * 3600 + 2);
        std::fprintf(stderr, "shown: %s, %s, %s\n", atStart.c_str(), within.c_str(),
                     kg::app::statusBarTime().c_str());
        // The exit handlers are the parent's: run in this forked child, the
        // font caches' release raced fontconfig's start-up thread.
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "shown: 9:41 AM, 9:41 AM, 12:42 PM");
}

TEST(StatusBar, FollowsTheApplicationsSettings) {
  kg::testing::TemporaryDevice device;
  auto window = kg::initWithFrame<UIWindow>(CGRectMake(0, 0, 320, 480));
  auto app = UIApplication::sharedApplication();
  app->setStatusBarHidden(true);
  // While the application hides the status bar there is no bar at all, not an invisible one, so
  // callers have to handle null.
  EXPECT_EQ(kg::app::showStatusBar(*window), nullptr);
  app->setStatusBarHidden(false);
  app->setNetworkActivityIndicatorVisible(true);
  auto bar = kg::app::showStatusBar(*window);
  ASSERT_NE(bar, nullptr);
  // showStatusBar adds the bar to the window itself, unlike makeStatusBar, whose result shown()
  // has to add.
  EXPECT_EQ(bar->superview(), window);
  bool spinning = false;
  for (const auto& view : bar->subviews()) {
    if (auto spinner = std::dynamic_pointer_cast<UIActivityIndicatorView>(view)) {
      spinning = spinner->isAnimating();
    }
  }
  EXPECT_TRUE(spinning);
}

// A web page's screen shows the indicator from the start of a load to its
// end, whether it finishes or fails; the bar shows it exactly then.
class IndicatorDelegate : public UIWebViewDelegate {
 public:
  // Keeps only a reference, so the window must outlive the delegate's last callback.
  explicit IndicatorDelegate(UIWindow& window) : window_(window) {}
  // One entry for each start and each end of a load, in the order they came.
  std::vector<bool> shownAtEvents;
  int ends = 0;
  void webViewDidStartLoad(UIWebView&) override {
    UIApplication::sharedApplication()->setNetworkActivityIndicatorVisible(true);
    // The setting is changed first, because the bar made here is new and takes the spinner's state
    // from it.
    shownAtEvents.push_back(spinnerShown(window_));
  }
  void webViewDidFinishLoad(UIWebView&) override { end(); }
  void webView(UIWebView&, const NSError&) override { end(); }

 private:
  // Finishing and failing both come here, so the waiting test needs to watch only one counter.
  void end() {
    UIApplication::sharedApplication()->setNetworkActivityIndicatorVisible(false);
    shownAtEvents.push_back(spinnerShown(window_));
    ++ends;
  }
  UIWindow& window_;
};

TEST(StatusBar, TheActivityIndicatorShowsWhileAPageLoads) {
  kg::testing::TemporaryDevice device;
  kg::testing::LoopbackServer server;
  server.answerSlowly("/slow", "<title>Slow</title>", std::chrono::milliseconds(5));
  auto window = kg::initWithFrame<UIWindow>(CGRectMake(0, 0, 320, 480));
  auto web = kg::initWithFrame<UIWebView>(CGRectMake(0, 20, 320, 460));
  window->addSubview(web);
  auto delegate = std::make_shared<IndicatorDelegate>(*window);
  web->setDelegate(delegate);
  // The setting lives on the shared application and the test above leaves it on; the first check
  // in the loop needs it off.
  UIApplication::sharedApplication()->setNetworkActivityIndicatorVisible(false);
  // The first address is served and finishes; the second is a port nobody listens on, so its load
  // fails. Both must turn the spinner off.
  for (const std::string& address :
       {server.url("/slow"),
        "http://127.0.0.1:" + std::to_string(kg::testing::LoopbackServer::closedPort()) + "/"}) {
    // Remembers the count before the load, so that the wait below ends on this load's end and not
    // on an earlier one.
    int ends = delegate->ends;
    EXPECT_FALSE(spinnerShown(*window));
    web->loadRequest(NSURLRequest::requestWithURL(NSURL::URLWithString(address)));
    ASSERT_TRUE(NSRunLoop::mainRunLoop().runUntil([&] { return delegate->ends > ends; }, 30));
  }
  // Comparing the whole list also catches a start or end reported twice or not at all.
  EXPECT_EQ(delegate->shownAtEvents, (std::vector<bool>{true, false, true, false}));
}

}  // namespace

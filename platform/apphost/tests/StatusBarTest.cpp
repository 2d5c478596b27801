#include <Foundation/NSRunLoop.h>
#include <KGAppHost/StatusBar.h>
#include <KGDevice/Profile.h>
#include <KGDevice/State.h>
#include <KGTesting/LoopbackServer.h>
#include <KGTesting/TemporaryDevice.h>
#include <UIKit/UIActivityIndicatorView.h>
#include <UIKit/UIApplication.h>
#include <UIKit/UILabel.h>
#include <UIKit/UIWebView.h>
#include <UIKit/UIWindow.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> texts(const UIView& bar) {
  std::vector<std::string> out;
  for (const auto& view : bar.subviews()) {
    if (auto label = std::dynamic_pointer_cast<UILabel>(view)) out.push_back(label->text());
  }
  return out;
}

bool spinnerShown(UIWindow& window) {
  auto bar = kg::app::showStatusBar(window);
  bool shown = false;
  for (const auto& view : bar ? bar->subviews() : std::vector<std::shared_ptr<UIView>>{}) {
    if (auto spinner = std::dynamic_pointer_cast<UIActivityIndicatorView>(view)) {
      shown = spinner->isAnimating();
    }
  }
  if (bar) bar->removeFromSuperview();
  return shown;
}

TEST(StatusBar, CarrierOrNoServiceAndTheBattery) {
  kg::testing::TemporaryDevice device;
  struct Case {
    const char* model;
    bool airplane;
    const char* carrier;
  };
  for (const Case& c : std::vector<Case>{{"iPhone3,1", false, "Kestrel Mobile"},
                                         {"iPhone3,1", true, "No Service"},
                                         {"iPod4,1", false, "No Service"}}) {
    ASSERT_TRUE(kg::device::writeProfile(*kg::device::presetProfile(c.model)));
    kg::device::updateState([&](kg::device::State& s) {
      s.airplaneMode = c.airplane;
      s.batteryLevel = 0.804;
    });
    EXPECT_EQ(kg::app::statusBarCarrier(), c.carrier) << c.model;
  }
  EXPECT_EQ(kg::app::statusBarBattery(), "80 %");
  auto bar = kg::app::makeStatusBar(320, false);
  EXPECT_EQ(bar->frame().size.height, kg::app::kStatusBarHeight);
  EXPECT_EQ(texts(*bar).front(), "No Service");
}

TEST(StatusBar, FollowsTheApplicationsSettings) {
  kg::testing::TemporaryDevice device;
  auto window = kg::initWithFrame<UIWindow>(CGRectMake(0, 0, 320, 480));
  auto app = UIApplication::sharedApplication();
  app->setStatusBarHidden(true);
  EXPECT_EQ(kg::app::showStatusBar(*window), nullptr);
  app->setStatusBarHidden(false);
  app->setNetworkActivityIndicatorVisible(true);
  auto bar = kg::app::showStatusBar(*window);
  ASSERT_NE(bar, nullptr);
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
  explicit IndicatorDelegate(UIWindow& window) : window_(window) {}
  std::vector<bool> shownAtEvents;
  int ends = 0;
  void webViewDidStartLoad(UIWebView&) override {
    UIApplication::sharedApplication()->setNetworkActivityIndicatorVisible(true);
    shownAtEvents.push_back(spinnerShown(window_));
  }
  void webViewDidFinishLoad(UIWebView&) override { end(); }
  void webView(UIWebView&, const NSError&) override { end(); }

 private:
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
  UIApplication::sharedApplication()->setNetworkActivityIndicatorVisible(false);
  for (const std::string& address :
       {server.url("/slow"),
        "http://127.0.0.1:" + std::to_string(kg::testing::LoopbackServer::closedPort()) + "/"}) {
    int ends = delegate->ends;
    EXPECT_FALSE(spinnerShown(*window));
    web->loadRequest(NSURLRequest::requestWithURL(NSURL::URLWithString(address)));
    ASSERT_TRUE(NSRunLoop::mainRunLoop().runUntil([&] { return delegate->ends > ends; }, 30));
  }
  EXPECT_EQ(delegate->shownAtEvents, (std::vector<bool>{true, false, true, false}));
}

}  // namespace

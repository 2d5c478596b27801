// Web views against a server on loopback: what the delegate hears and in
// which order, what the view shows and says in the dump, and that the main
// run loop keeps serving while a load waits.
#include <Foundation/NSRunLoop.h>
#include <Foundation/NSURLConnection.h>
#include <KGRuntime/Clock.h>
#include <KGTesting/LoopbackServer.h>
#include <KGUIKit/Dump.h>
#include <UIKit/UIWebView.h>
#include <UIKit/UIWindow.h>
#include <gtest/gtest.h>

#include <chrono>

namespace {

using kg::testing::LoopbackServer;

class Recorder : public UIWebViewDelegate {
 public:
  std::vector<std::string> events;
  bool refuse = false;
  bool webView(UIWebView&, const std::shared_ptr<NSURLRequest>& request,
               UIWebViewNavigationType type) override {
    events.push_back("should " + request->URL()->absoluteString() + " " + std::to_string(type));
    return !refuse;
  }
  void webViewDidStartLoad(UIWebView&) override { events.push_back("start"); }
  void webViewDidFinishLoad(UIWebView& view) override {
    events.push_back("finish " + view.page().title);
  }
  void webView(UIWebView&, const NSError& error) override {
    events.push_back("fail " + std::to_string(error.code));
  }
  bool ended() const {
    return !events.empty() &&
           (events.back().starts_with("finish") || events.back().starts_with("fail"));
  }
};

class WebViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = kg::initWithFrame<UIWindow>(CGRectMake(0, 0, 320, 480));
    web = kg::initWithFrame<UIWebView>(CGRectMake(0, 20, 320, 460));
    window->addSubview(web);
    recorder = std::make_shared<Recorder>();
    web->setDelegate(recorder);
  }
  std::shared_ptr<NSURLRequest> request(const std::string& address, double timeout = 10) {
    return NSURLRequest::requestWithURL(NSURL::URLWithString(address),
                                        NSURLRequestReloadIgnoringLocalCacheData, timeout);
  }
  // Bounded: a load ends within its own time-out.
  bool runUntilEnded() {
    return NSRunLoop::mainRunLoop().runUntil([&] { return recorder->ended(); }, 30);
  }
  std::string text() {
    window->layoutIfNeeded();
    return kg::ui::dumpText(*window);
  }

  LoopbackServer server;
  std::shared_ptr<UIWindow> window;
  std::shared_ptr<UIWebView> web;
  std::shared_ptr<Recorder> recorder;
};

TEST_F(WebViewTest, APageLoadsAndShowsItsTitleAndText) {
  server.serve("/about", "<title>About Kestrelgate</title><h1>Kestrelgate Pro</h1><p>Pages.</p>");
  server.redirect("/old-about", "/about");
  web->loadRequest(request(server.url("/old-about")));
  EXPECT_TRUE(web->isLoading());
  EXPECT_EQ(web->request()->URL()->absoluteString(), server.url("/old-about"));
  ASSERT_TRUE(runUntilEnded());
  EXPECT_EQ(recorder->events, (std::vector<std::string>{"should " + server.url("/old-about") + " 5",
                                                        "start", "finish About Kestrelgate"}));
  EXPECT_FALSE(web->isLoading());
  EXPECT_EQ(web->pageAddress(), server.url("/about"));
  std::string shown = text();
  EXPECT_NE(shown.find("web view \"About Kestrelgate\" " + server.url("/old-about") + " (loaded)"),
            std::string::npos)
      << shown;
  EXPECT_NE(shown.find("page text \"Kestrelgate Pro\\nPages.\""), std::string::npos) << shown;

  // Reload asks again, as a reload; a refusal leaves the page as it is.
  recorder->events.clear();
  web->reload();
  ASSERT_TRUE(runUntilEnded());
  EXPECT_EQ(recorder->events.front(), "should " + server.url("/old-about") + " 3");
  EXPECT_EQ(server.requestCount("/about"), 2);
  recorder->events.clear();
  recorder->refuse = true;
  web->loadRequest(request(server.url("/elsewhere")));
  EXPECT_FALSE(web->isLoading());
  EXPECT_EQ(web->request()->URL()->absoluteString(), server.url("/old-about"));
  EXPECT_EQ(recorder->events.size(), 1u);
}

TEST_F(WebViewTest, AClosedPortReportsStartThenFailureAndKeepsThePage) {
  server.serve("/page", "<title>Still here</title>");
  web->loadRequest(request(server.url("/page")));
  ASSERT_TRUE(runUntilEnded());
  recorder->events.clear();
  std::string closed = "http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort()) + "/x";
  web->loadRequest(request(closed));
  ASSERT_TRUE(runUntilEnded());
  EXPECT_EQ(recorder->events,
            (std::vector<std::string>{"should " + closed + " 5", "start",
                                      "fail " + std::to_string(NSURLErrorCannotConnectToHost)}));
  ASSERT_TRUE(web->lastError());
  EXPECT_EQ(web->page().title, "Still here");
  std::string shown = text();
  EXPECT_NE(shown.find("web view \"Still here\" " + closed + " (failed) error -1004"),
            std::string::npos)
      << shown;
}

// The load waits on its worker: timers on the (virtual) clock keep firing on
// the main run loop until the request's own time-out ends it.
TEST_F(WebViewTest, ANeverAnsweredLoadFailsAtItsTimeOutWhileTimersRun) {
  kg::useVirtualClock();
  server.neverAnswer("/hang");
  int ticks = 0;
  auto timer = NSTimer::scheduledTimerWithTimeInterval(1, true, [&](NSTimer&) { ++ticks; });
  auto started = std::chrono::steady_clock::now();
  web->loadRequest(request(server.url("/hang"), 0.5));
  while (!recorder->ended() &&
         std::chrono::steady_clock::now() - started < std::chrono::seconds(30)) {
    kg::advanceVirtualClock(1);
    NSRunLoop::mainRunLoop().runUntil([&] { return recorder->ended(); }, 0.02);
  }
  timer->invalidate();
  EXPECT_EQ(recorder->events.back(), "fail " + std::to_string(NSURLErrorTimedOut));
  EXPECT_GE(ticks, 5);  // several ticks while the load waited
  EXPECT_EQ(server.requestCount("/hang"), 1);
}

TEST_F(WebViewTest, StoppingOrReplacingALoadEndsItAsCancelled) {
  server.neverAnswer("/hang");
  server.serve("/next", "<title>Next</title>");
  web->loadRequest(request(server.url("/hang")));
  web->stopLoading();
  EXPECT_FALSE(web->isLoading());
  ASSERT_TRUE(runUntilEnded());
  EXPECT_EQ(recorder->events.back(), "fail " + std::to_string(NSURLErrorCancelled));

  recorder->events.clear();
  web->loadRequest(request(server.url("/hang")));
  web->loadRequest(request(server.url("/next")));
  ASSERT_TRUE(NSRunLoop::mainRunLoop().runUntil([&] { return recorder->events.size() == 6; }, 30));
  EXPECT_EQ(recorder->events,
            (std::vector<std::string>{
                "should " + server.url("/hang") + " 5", "should " + server.url("/next") + " 5",
                "start", "fail " + std::to_string(NSURLErrorCancelled), "start", "finish Next"}));
}

TEST_F(WebViewTest, AViewThatGoesAwayMidLoadHearsNothingMore) {
  server.answerSlowly("/slow", "<title>Slow</title>", std::chrono::milliseconds(20));
  web->loadRequest(request(server.url("/slow")));
  std::weak_ptr<UIWebView> gone = web;
  web->removeFromSuperview();
  web.reset();
  EXPECT_TRUE(gone.expired());
  // The start report, queued before this marker, finds no view; the worker
  // was stopped with the view and reports nothing.
  bool passed = false;
  NSRunLoop::mainRunLoop().performBlock([&] { passed = true; });
  ASSERT_TRUE(NSRunLoop::mainRunLoop().runUntil([&] { return passed; }, 10));
  EXPECT_EQ(recorder->events.size(), 1u);  // only the question before the load
}

}  // namespace

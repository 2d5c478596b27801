// Web views against a server on loopback: what the delegate hears and in
// which order, what the view shows and says in the dump, and that the main
// run loop keeps serving while a load waits.
#include <Foundation/NSRunLoop.h>
#include <Foundation/NSURLConnection.h>
#include <KGRuntime/Clock.h>
#include <KGTesting/LoopbackServer.h>
#include <KGUIKit/Dump.h>
#include <KGUIKit/Gestures.h>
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
    events.push_back("finish " + view.pageTitle());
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

// The error takes the place of the page before: none of its text stays.
TEST_F(WebViewTest, AFailedLoadShowsItsErrorAndNoneOfThePageBefore) {
  server.serve("/page", "<title>Still here</title><p>Old text</p>");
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
  EXPECT_EQ(web->pageTitle(), "");
  std::string shown = text();
  EXPECT_EQ(shown.find("Old text"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("Still here"), std::string::npos) << shown;
  EXPECT_NE(shown.find("web view \"\" " + closed + " (failed) error -1004"), std::string::npos)
      << shown;
  EXPECT_NE(shown.find("page text \"" + web->lastError()->localizedDescription), std::string::npos)
      << shown;

  // A long address in the error breaks at its slashes and stays within the view.
  const std::string longer = closed + "/kestrelgatepro/announcements/iphone/a-rather-long-page";
  web->loadRequest(request(longer));
  ASSERT_TRUE(runUntilEnded());
  shown = text();
  const size_t page = shown.find("page text");
  ASSERT_NE(page, std::string::npos) << shown;
  EXPECT_EQ(shown.substr(page, shown.find('\n', page) - page).ends_with("at (0, 20, 320, 460)"),
            true)
      << shown;
}

// A body past the fetch's size cap fails the load, as it always did, and the
// cap stops the transfer early: nothing of it is laid out.
TEST_F(WebViewTest, AHugeBodyFailsWithinTheFetchBound) {
  server.sendBytes("/huge", std::size_t{200} << 20);
  web->loadRequest(request(server.url("/huge"), 30));
  ASSERT_TRUE(runUntilEnded());
  EXPECT_TRUE(recorder->events.back().starts_with("fail ")) << recorder->events.back();
  ASSERT_TRUE(web->lastError());
  EXPECT_EQ(web->pageText(), web->lastError()->localizedDescription);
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

// Links: a tap asks the delegate, as a link click, and loads when allowed;
// the pages loaded make a history to go back and forward in.
TEST_F(WebViewTest, TappingALinkLoadsItsPageAndHistoryGoesBackAndForward) {
  const std::string big = "<p style=\"margin:0;font-size:40px;line-height:60px\">";
  server.serve("/one", "<title>One</title><body style=\"margin:0\">" + big +
                           "<a href=\"two\">Two</a></p></body>");
  server.serve("/two", "<title>Two</title><p>Second</p>");
  web->loadRequest(request(server.url("/one")));
  ASSERT_TRUE(runUntilEnded());
  EXPECT_FALSE(web->canGoBack());

  // The link is the first word of the page; a refusal keeps the page.
  recorder->refuse = true;
  recorder->events.clear();
  kg::ui::tap(*window, CGPointMake(20, 20 + 30));
  EXPECT_EQ(recorder->events, std::vector<std::string>{"should " + server.url("/two") + " 0"});
  EXPECT_FALSE(web->isLoading());
  EXPECT_EQ(web->pageTitle(), "One");
  recorder->refuse = false;
  recorder->events.clear();
  kg::ui::tap(*window, CGPointMake(200, 20 + 30));  // beside the link: nothing
  EXPECT_TRUE(recorder->events.empty());
  kg::ui::tap(*window, CGPointMake(20, 20 + 30));
  ASSERT_TRUE(runUntilEnded());
  EXPECT_EQ(recorder->events.back(), "finish Two");
  EXPECT_TRUE(web->canGoBack());
  EXPECT_FALSE(web->canGoForward());

  recorder->events.clear();
  web->goBack();
  ASSERT_TRUE(runUntilEnded());
  EXPECT_EQ(recorder->events.front(), "should " + server.url("/one") + " 2");
  EXPECT_EQ(web->pageTitle(), "One");
  EXPECT_FALSE(web->canGoBack());
  EXPECT_TRUE(web->canGoForward());
  web->goForward();
  ASSERT_TRUE(NSRunLoop::mainRunLoop().runUntil([&] { return web->pageTitle() == "Two"; }, 30));
  EXPECT_TRUE(web->canGoBack());
  EXPECT_FALSE(web->canGoForward());
}

// A link to a fragment of the page scrolls to it without loading.
TEST_F(WebViewTest, FragmentLinksScrollWithinThePage) {
  std::string page =
      "<body style=\"margin:0\"><p style=\"margin:0;font-size:40px\">"
      "<a href=\"#end\">Down</a></p><div style=\"height:2000px\"></div>"
      "<h2 id=\"end\" style=\"margin:0\">End</h2></body>";
  web->loadHTMLString(page, NSURL::URLWithString(server.url("/here")));
  ASSERT_TRUE(runUntilEnded());
  EXPECT_EQ(recorder->events.back(), "finish ");
  window->layoutIfNeeded();
  EXPECT_GT(web->scrollView()->contentSize().height, 2000);
  kg::ui::tap(*window, CGPointMake(20, 20 + 20));
  EXPECT_FALSE(web->isLoading());
  EXPECT_EQ(server.requestCount("/here"), 0);
  // The anchor sits at 2046 or more; the view cannot scroll past the end.
  EXPECT_NEAR(web->scrollView()->contentOffset().y,
              web->scrollView()->contentSize().height - web->bounds().size.height, 1);
  EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.title"), "");

  // Without an address of its own the page still follows its fragments.
  web->loadHTMLString(page, nullptr);
  window->layoutIfNeeded();
  EXPECT_EQ(web->scrollView()->contentOffset().y, 0);
  kg::ui::tap(*window, CGPointMake(20, 20 + 20));
  EXPECT_GT(web->scrollView()->contentOffset().y, 1000);
}

// Scaled, a page that names no viewport is laid out 980 points wide and
// shown at the view's width; one that asks for the device's width is not.
TEST_F(WebViewTest, ScalingLaysOutAt980PointsUnlessThePageNamesItsViewport) {
  web->setScalesPageToFit(true);
  web->loadHTMLString("<div style=\"width:900px;height:3000px\">wide</div>", nullptr);
  window->layoutIfNeeded();
  EXPECT_EQ(web->scrollView()->contentSize().width, 320);
  EXPECT_NEAR(web->scrollView()->contentSize().height, (3000 + 16) * 320.0 / 980, 1);
  web->loadHTMLString(
      "<meta name=viewport content=\"width=device-width\">"
      "<div style=\"height:3000px\">narrow</div>",
      nullptr);
  window->layoutIfNeeded();
  EXPECT_EQ(web->scrollView()->contentSize().height, 3000 + 16);

  // Unscaled, a turned view lays the text out again to its new width.
  web->setScalesPageToFit(false);
  std::string words;
  for (int i = 0; i < 300; ++i) words += "word ";
  web->loadHTMLString("<p>" + words + "</p>", nullptr);
  window->layoutIfNeeded();
  double tall = web->scrollView()->contentSize().height;
  web->setFrame(CGRectMake(0, 20, 480, 300));
  window->layoutIfNeeded();
  EXPECT_EQ(web->scrollView()->contentSize().width, 480);
  EXPECT_LT(web->scrollView()->contentSize().height, tall * 0.8);
}

}  // namespace

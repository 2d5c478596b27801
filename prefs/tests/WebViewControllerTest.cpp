// The web page screen in this process: the page each word asks for, the
// request's terms, and the activity indicator while a page loads.
#include <Foundation/NSBundle.h>
#include <Foundation/NSRunLoop.h>
#include <Foundation/NSURL.h>
#include <KGDeviceFiles/PlistFile.h>
#include <KGTesting/LoopbackServer.h>
#include <KGTesting/TemporaryDevice.h>
#include <UIKit/UIApplication.h>
#include <UIKit/UIBarButtonItem.h>
#include <UIKit/UINavigationBar.h>
#include <gtest/gtest.h>

#include <string>

#include "WebViewController.h"

namespace {

constexpr const char* kApp = "/Applications/KestrelgatePrefs.app";

class WebViewControllerTest : public kg::testing::TemporaryDeviceTest {
 protected:
  WebViewControllerTest() {
    server.serve("/maker", "<title>Maker</title>");
    server.serve("/featured", "<title>Featured</title>");
    server.neverAnswer("/hang");
    plist::Dictionary links{{"MakerHandle", "@maker"},
                            {"Sites", plist::Dictionary{{"twitter", server.url("/maker")},
                                                        {"featured", server.url("/featured")},
                                                        {"donate", server.url("/hang")}}}};
    device_.makeFolder(kApp);
    EXPECT_TRUE(plist::writeFile(std::string(kApp) + "/Links.plist", plist::Value(links)));
    kg::setMainBundlePath(kApp);
  }
  ~WebViewControllerTest() override {
    UIApplication::sharedApplication()->setNetworkActivityIndicatorVisible(false);
  }
  static bool indicatorShown() {
    return UIApplication::sharedApplication()->isNetworkActivityIndicatorVisible();
  }
  static bool runUntil(const std::function<bool()>& done) {
    return NSRunLoop::mainRunLoop().runUntil(done, 30);
  }

  kg::testing::LoopbackServer server;
};

TEST_F(WebViewControllerTest, EachWordItsTitleAndPage) {
  struct Case {
    const char* type;
    const char* title;
    const char* path;
  };
  for (const Case& c : std::vector<Case>{{"featured", "Featured Themes", "/featured"},
                                         {"twitter", "@maker", "/maker"},
                                         {"nonsense", "", "/maker"},
                                         {"Featured", "", "/maker"}}) {
    auto screen = WebViewController::initWithSiteType(c.type);
    ASSERT_TRUE(screen->view());
    EXPECT_EQ(screen->title(), c.title) << c.type;
    const auto& request = screen->webView()->request();
    ASSERT_TRUE(request && request->URL()) << c.type;
    EXPECT_EQ(request->URL()->absoluteString(), server.url(c.path)) << c.type;
    EXPECT_EQ(request->cachePolicy(), NSURLRequestReloadIgnoringLocalCacheData);
    EXPECT_EQ(request->timeoutInterval(), 60);
    EXPECT_FALSE(screen->webView()->scrollView()->bounces());
    EXPECT_TRUE(runUntil([&] { return !screen->webView()->isLoading(); })) << c.type;
  }
}

TEST_F(WebViewControllerTest, TheIndicatorShowsWhileAPageLoads) {
  auto screen = WebViewController::initWithSiteType("donate");
  ASSERT_TRUE(screen->view());
  auto refresh = screen->navigationItem()->rightBarButtonItem();
  ASSERT_TRUE(refresh);
  EXPECT_EQ(refresh->systemItem(), UIBarButtonSystemItemRefresh);
  EXPECT_TRUE(refresh->isEnabled());
  EXPECT_TRUE(runUntil(indicatorShown));
  screen->webView()->stopLoading();
  EXPECT_TRUE(runUntil([] { return !indicatorShown(); }));

  // The reload button loads the page again, and the indicator comes back.
  refresh->sendAction();
  EXPECT_TRUE(screen->webView()->isLoading());
  EXPECT_TRUE(runUntil(indicatorShown));
  screen->webView()->stopLoading();
  EXPECT_TRUE(runUntil([] { return !indicatorShown(); }));
}

// Leaving mid-load stops it: the indicator comes down at once and stays
// down, even when the screen is gone before the end is reported.
TEST_F(WebViewControllerTest, LeavingTheScreenStopsItsLoad) {
  auto screen = WebViewController::initWithSiteType("donate");
  ASSERT_TRUE(screen->view());
  EXPECT_TRUE(runUntil(indicatorShown));
  auto web = screen->webView();
  screen->viewWillDisappear(true);
  EXPECT_FALSE(web->isLoading());
  EXPECT_FALSE(indicatorShown());
  screen->viewDidDisappear(true);
  screen.reset();
  bool passed = false;
  NSRunLoop::mainRunLoop().performBlock([&] { passed = true; });
  EXPECT_TRUE(runUntil([&] { return passed; }));
  EXPECT_FALSE(indicatorShown());
}

}  // namespace

// The browser on a running device: addresses opened from kgsim and from a
// program bring it to the front showing the page.
#include <KGTesting/LoopbackServer.h>
#include <KGTesting/TemporaryDevice.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using kg::testing::LoopbackServer;
using kg::testing::TemporaryDevice;

class SafariTest : public ::testing::Test {
 protected:
  SafariTest() : device_(TemporaryDevice::installed()) {
    const std::string app = "/Applications/KGSimTestApp.app";
    device_.copyIntoDevice(fs::path(std::getenv("KG_TEST_PAYLOAD_DIR")) / app.substr(1), app);
    server_.serve("/welcome",
                  "<title>Welcome</title><h1>Kestrelgate Pro</h1><p>A paged widget.</p>");
    server_.serve("/second", "<title>Second Page</title><p>Another page.</p>");
    EXPECT_EQ(device_.boot().status, 0);
  }

  std::string ok(const std::vector<std::string>& args) {
    auto r = device_.kgsim(args);
    EXPECT_EQ(r.status, 0) << args[0] << ": " << r.err;
    return r.out;
  }
  ::testing::AssertionResult shows(const std::string& title) {
    return device_.waitFor(kg::testing::logContaining("Safari: showing \"" + title + "\""));
  }

  LoopbackServer server_;
  TemporaryDevice device_;
};

TEST_F(SafariTest, OpenBringsTheBrowserToTheFrontShowingThePage) {
  ok({"open", server_.url("/welcome")});
  ASSERT_TRUE(shows("Welcome"));
  std::string text = ok({"dump", "--text"});
  EXPECT_NE(text.find("web view \"Welcome\" " + server_.url("/welcome") + " (loaded)"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("text field \"" + server_.url("/welcome") + "\""), std::string::npos);
  EXPECT_NE(device_.log().find("SpringBoard: opening " + server_.url("/welcome") +
                               " in com.apple.mobilesafari"),
            std::string::npos);
  std::string json = ok({"dump"});
  EXPECT_NE(json.find("\"title\": \"Welcome\""), std::string::npos);

  std::string picture = (device_.outside() / "safari.png").string();
  ok({"snapshot", picture});
  if (const char* keep = std::getenv("KG_KEEP_SNAPSHOTS")) {
    fs::create_directories(keep);
    fs::copy_file(picture, fs::path(keep) / "safari-welcome.png",
                  fs::copy_options::overwrite_existing);
  }

  // Already in front, it takes the next address; other schemes open nothing.
  ok({"open", server_.url("/second")});
  ASSERT_TRUE(shows("Second Page"));
  auto refused = device_.kgsim({"open", "tel:555"});
  EXPECT_NE(refused.status, 0);
  EXPECT_NE(refused.err.find("No program opens tel addresses."), std::string::npos);
}

// openURL: from a program hands the address over without waiting, so the
// program can be sent to the background while SpringBoard fronts the browser.
TEST_F(SafariTest, AProgramsOpenURLFrontsTheBrowser) {
  ok({"launch", "com.kestrelgate.kgsim.testapp"});
  ok({"type", "open " + server_.url("/welcome")});
  ok({"key", "return"});
  ASSERT_TRUE(device_.waitFor(kg::testing::logLine("KGSimTestApp: openURL answered YES")));
  ASSERT_TRUE(shows("Welcome"));
  ASSERT_TRUE(
      device_.waitFor(kg::testing::logLine("KGSimTestApp: didEnterBackground (background)")));
  EXPECT_NE(ok({"dump", "--text"}).find("web view \"Welcome\""), std::string::npos);
}

// A tapped link loads its page; the toolbar's back button and a typed
// address take the one tab through its history.
TEST_F(SafariTest, LinksTheToolbarAndTypedAddressesNavigate) {
  server_.serve("/links",
                "<title>Links</title><meta name=viewport content=\"width=device-width\">"
                "<body style=\"margin:0\"><p style=\"margin:0;font-size:40px\">"
                "<a href=\"/second\">Second</a></p></body>");
  ok({"open", server_.url("/links")});
  ASSERT_TRUE(shows("Links"));
  EXPECT_NE(ok({"dump"}).find("\"canGoBack\": false"), std::string::npos);

  ok({"tap", "40", "100"});  // the link, at the top of the page under the bar
  ASSERT_TRUE(shows("Second Page"));
  EXPECT_NE(ok({"dump"}).find("\"canGoBack\": true"), std::string::npos);
  std::string picture = (device_.outside() / "safari-toolbar.png").string();
  ok({"snapshot", picture});
  if (const char* keep = std::getenv("KG_KEEP_SNAPSHOTS")) {
    fs::create_directories(keep);
    fs::copy_file(picture, fs::path(keep) / "safari-toolbar.png",
                  fs::copy_options::overwrite_existing);
  }

  ok({"tap", "32", "458"});  // back, first on the toolbar
  ASSERT_TRUE(device_.waitFor(
      kg::testing::logLine("Safari: showing \"Links\" from " + server_.url("/links"), 2)));
  EXPECT_NE(ok({"dump"}).find("\"canGoForward\": true"), std::string::npos);

  ok({"tap", "100", "57"});  // the address field
  ok({"type", server_.url("/welcome").substr(7)});
  ok({"key", "return"});
  ASSERT_TRUE(shows("Welcome"));
  EXPECT_NE(ok({"dump"}).find("\"canGoForward\": false"), std::string::npos);

  ok({"tap", "299", "57"});  // reload, at the field's right end
  ASSERT_TRUE(device_.waitFor(kg::testing::logLine(
      "Safari: showing \"Welcome\" from " + server_.url("/welcome"), 2)));
  EXPECT_EQ(server_.requestCount("/welcome"), 2);
}

}  // namespace

// The web page screen on a booted device: every page comes from a loopback
// server that the program's links name, with its title; the reload button
// and a shake load it again, and the announcements prompt's Yes opens one.
#include <KGDeviceFiles/PlistFile.h>
#include <KGTesting/LoopbackServer.h>
#include <Shared/Keys.h>

#include <string>

#include "PrefsOnDevice.h"

namespace {

using kg::prefs::testing::kPrefsApp;
using kg::prefs::testing::PrefsOnDevice;

const char* const kSiteTypes[] = {"twitter",        "twitter2",      "announcements", "depiction",
                                  "appsby",         "mobileaccount", "like",          "donate",
                                  "helpwiththemes", "featured",      "more_plugins"};

class WebPagesTest : public PrefsOnDevice {
 protected:
  WebPagesTest() {
    for (const char* type : kSiteTypes) {
      server.serve(std::string("/") + type, std::string("<html><head><title>Page ") + type +
                                                "</title></head><body><p>" + type +
                                                " text</p></body></html>");
    }
  }
  // Boots with the program's links pointing at the server.
  void bootWithServer(const std::string& model = "iPhone3,1") {
    boot(model, [&](kg::testing::TemporaryDevice& d) {
      auto path = d.host(std::string(kPrefsApp) + "/Links.plist");
      auto links = plist::readHostFile(path);
      ASSERT_TRUE(links && links->asDictionary());
      plist::Dictionary sites;
      for (const char* type : kSiteTypes) sites[type] = server.url(std::string("/") + type);
      (*links->asDictionary())["Sites"] = sites;
      ASSERT_TRUE(plist::writeHostFile(path, *links));
    });
  }
  // The page of `type` has loaded under the screen title.
  ::testing::AssertionResult showsPage(const std::string& type, const std::string& title) {
    auto loaded =
        waitForScreenText("web view \"Page " + type + "\" " + server.url("/" + type) + " (loaded)");
    if (!loaded) return loaded;
    std::string text = screenText();
    std::string bar = "navigation bar \"" + title + "\"";
    if (text.find(bar) == std::string::npos) {
      return ::testing::AssertionFailure() << "no " << bar << " in\n" << text;
    }
    return ::testing::AssertionSuccess();
  }

  kg::testing::LoopbackServer server;
};

TEST_F(WebPagesTest, AboutRowsDonateAndMorePluginsOpenTheirPages) {
  bootWithServer();
  launch();
  tapRow(7, 0);
  struct Case {
    int row;
    const char* type;
    const char* title;
  };
  for (const Case& c : std::vector<Case>{{0, "twitter", "@thornbeck"},
                                         {1, "twitter2", "@kgatepro"},
                                         {2, "announcements", "Announcements"},
                                         {3, "depiction", "Cydia Depiction"},
                                         {4, "mobileaccount", "Mobile Account"},
                                         {5, "appsby", "Apps"}}) {
    tapRow(0, c.row);
    EXPECT_TRUE(showsPage(c.type, c.title));
    EXPECT_NE(screenText().find("back button \"About\""), std::string::npos);
    back();
  }
  tapText("Donate");
  EXPECT_TRUE(showsPage("donate", "Thank You!"));
  snapshot("prefs-web-page");
  back();
  back();
  tapRow(1, 0);
  tapText("More Plugins");
  EXPECT_TRUE(showsPage("more_plugins", "More Plugins"));
  EXPECT_NE(screenText().find("back button \"Plugins\""), std::string::npos);
}

TEST_F(WebPagesTest, TheReloadButtonAndAShakeLoadThePageAgain) {
  bootWithServer();
  launch();
  tapRow(7, 0);
  tapRow(0, 2);
  ASSERT_TRUE(showsPage("announcements", "Announcements"));
  EXPECT_EQ(server.requestCount("/announcements"), 1);
  tapText("refresh");
  EXPECT_TRUE(
      waitUntil("a second request", [&] { return server.requestCount("/announcements") >= 2; }));
  EXPECT_TRUE(showsPage("announcements", "Announcements"));
  const int before = server.requestCount("/announcements");
  run({"shake"});
  EXPECT_TRUE(waitUntil("a request after the shake",
                        [&] { return server.requestCount("/announcements") > before; }));
}

TEST_F(WebPagesTest, YesToTheAnnouncementsPromptOpensThemAndKeepsTheCount) {
  bootWithServer();
  setSetting(kg::shared::kKestrelgateViewAnnouncements, "integer", "40");
  launch();
  ASSERT_TRUE(visibleAlert(dump()));
  tapText("Yes");
  EXPECT_TRUE(showsPage("announcements", "Announcements"));
  EXPECT_FALSE(visibleAlert(dump()));
  EXPECT_EQ(setting(kg::shared::kKestrelgateViewAnnouncements), plist::Value(41));
  back();
  EXPECT_NE(screenText().find("navigation bar \"Kestrelgate Pro\""), std::string::npos);
}

}  // namespace

// The about screen on a booted device: its list, the footer with the
// running program's version, and the contact alert.
#include <KGFoundation/PlistFile.h>

#include "PrefsOnDevice.h"

namespace {

using kg::prefs::testing::kPrefsApp;
using kg::prefs::testing::PrefsOnDevice;

class AboutTest : public PrefsOnDevice {
 protected:
  void openAbout() {
    launch();
    tapRow(7, 0);
  }
};

TEST_F(AboutTest, ListAndTheRunningVersion) {
  boot("iPhone3,1", [](kg::testing::TemporaryDevice& d) {
    auto info = plist::readHostFile(d.host(std::string(kPrefsApp) + "/Info.plist"));
    ASSERT_TRUE(info && info->asDictionary());
    (*info->asDictionary())["CFBundleVersion"] = "7.3-test";
    ASSERT_TRUE(plist::writeHostFile(d.host(std::string(kPrefsApp) + "/Info.plist"), *info));
  });
  openAbout();
  std::string text = screenText();
  for (const char* shown :
       {"navigation bar \"Kestrelgate Pro\"", "back button \"Back\"",
        "cell \"Follow @thornbeck\" disclosure", "cell \"Follow @kgatepro\" disclosure",
        "cell \"Announcements\" disclosure", "cell \"Cydia Depiction\" disclosure",
        "cell \"Mobile Account\" disclosure", "cell \"Apps by Thornbeck\" disclosure",
        "footer \"Kestrelgate Pro v7.3-test \\n"}) {
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in\n" << text;
  }
  snapshot("prefs-about");
}

TEST_F(AboutTest, ContactSaysWhereToWrite) {
  boot();
  openAbout();
  tapText("Contact");
  auto tree = dump();
  auto alert = visibleAlert(tree);
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->json->text("title"), "Contact Thornbeck");
  EXPECT_NE(alert->json->text("message").find("support@thornbeck.example.org"), std::string::npos);
  tapText("Okay");
  EXPECT_FALSE(visibleAlert(dump()));
  EXPECT_NE(screenText().find("cell \"Announcements\""), std::string::npos);
}

}  // namespace

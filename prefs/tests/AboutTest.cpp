// The about screen on a booted device: its list, the footer with the
// running program's version, and the contact alert.
#include <KGDeviceFiles/PlistFile.h>

#include "PrefsOnDevice.h"

namespace {

using kg::prefs::testing::Json;
using kg::prefs::testing::kPrefsApp;
using kg::prefs::testing::PrefsOnDevice;

// Drives the installed settings program from outside, by taps and screen dumps. Each test must
// boot the device before it calls openAbout, which launches the program and goes to the about
// screen.
class AboutTest : public PrefsOnDevice {
 protected:
  void openAbout() {
    launch();
    // Section 7, row 0 is the "About Kestrelgate Pro" row that rootRow makes.
    tapRow(7, 0);
  }
};

TEST_F(AboutTest, ListAndTheRunningVersion) {
  // Puts a made-up version into the program's Info.plist before the launch. The footer check can
  // then pass only if the version is read from there and not fixed in the text.
  boot("iPhone3,1", [](kg::testing::TemporaryDevice& d) {
    auto info = plist::readHostFile(d.host(std::string(kPrefsApp) + "/Info.plist"));
    // A failed ASSERT in this lambda leaves only the lambda, so the test body would still go on
    // after boot.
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
    // The whole screen text is added to the message, so a failure shows what was there instead.
    // The doubled backslash in the footer's text matches a line break that the dump writes as a
    // backslash and an "n".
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
  // The alert must be gone, and the next check makes sure that closing it leads back to the about
  // list and not to another screen.
  EXPECT_FALSE(visibleAlert(dump()));
  EXPECT_NE(screenText().find("cell \"Announcements\""), std::string::npos);
}

TEST_F(AboutTest, TheButtonsFitEachScreenWithEvenMarginsInBothOrientations) {
  for (const char* model : {"iPhone3,1", "iPad2,1"}) {
    boot(model);
    openAbout();
    // Portrait, landscape and portrait again: the last turn catches a layout that does not return
    // to its first state.
    for (const char* orientation : {"1", "3", "1"}) {
      run({"rotate", orientation});
      Json tree = dump();
      auto table = viewsOfClass(tree, "UITableView");
      ASSERT_EQ(table.size(), 1u);
      std::vector<kg::testing::DumpedView> buttons;
      for (const char* title : {"Donate", "Contact", "Support"}) {
        auto found = views(tree, [&](const Json& v) { return v.text("title") == title; });
        // Exactly one view may carry each title; with none, found[0] below would not exist.
        ASSERT_EQ(found.size(), 1u) << title;
        buttons.push_back(found[0]);
      }
      const std::string where = std::string(model) + " turned " + orientation;
      // In line with the rows, the gaps alike.
      auto cells = viewsOfClass(tree, "UITableViewCell");
      ASSERT_FALSE(cells.empty());
      // Margins are measured from the table's own edges, so they hold wherever the table lies on
      // the screen. The order of the titles above makes buttons[0] the leftmost and buttons[2] the
      // rightmost.
      const double left = buttons[0].x - table[0].x;
      const double right = table[0].x + table[0].width() - (buttons[2].x + buttons[2].width());
      EXPECT_EQ(left, cells[0].x - table[0].x) << where;
      EXPECT_EQ(left, right) << where;
      const double gap = buttons[1].x - (buttons[0].x + buttons[0].width());
      EXPECT_GT(gap, 0) << where;
      // Compared with a small tolerance, as dividing the width among three buttons can leave
      // fractions.
      EXPECT_NEAR(buttons[2].x - (buttons[1].x + buttons[1].width()), gap, 0.01) << where;
      // Within the list's content, so that scrolling reaches them.
      const auto content = table[0].json->numbers("contentSize");
      // Turns the buttons' lower edge from screen into content coordinates by taking off the
      // table's top and adding how far it is scrolled. With an edge at 500, a table at 64 and a
      // scroll of 100, the result is 536.
      const double bottom = buttons[0].y + buttons[0].height() - table[0].y +
                            table[0].json->numbers("boundsOrigin").at(1);
      // Asks for one gap's worth of room below the buttons as well, with half a point for
      // rounding.
      EXPECT_LE(bottom + gap, content.at(1) + 0.5) << where;
      // Only in portrait must the buttons fit the visible part of the table. In landscape it is
      // enough that scrolling reaches them.
      if (std::string(orientation) == "1") {
        EXPECT_LE(buttons[0].y + buttons[0].height(), table[0].y + table[0].height()) << where;
      }
    }
  }
}

}  // namespace

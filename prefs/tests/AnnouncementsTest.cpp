// The launch counter's prompt on a booted device: when it comes, what it
// says, and what its answers store.
#include <Shared/Keys.h>
#include <Shared/Paths.h>

#include <filesystem>

#include "PrefsOnDevice.h"

namespace {

using kg::prefs::testing::PrefsOnDevice;

// Sets the stored launch count, starts the settings program and checks both the prompt and the
// count left in the file. The count is read back from the settings, so the tests see what was
// stored and not only what was shown.
class AnnouncementsTest : public PrefsOnDevice {
 protected:
  // The program is quit before the count is set, so that its next launch starts from the new value
  // and the running program cannot change it in between.
  void relaunchWithCount(int count) {
    quit();
    setSetting(kg::shared::kKestrelgateViewAnnouncements, "integer", std::to_string(count));
    launch();
  }
  plist::Value counter() { return setting(kg::shared::kKestrelgateViewAnnouncements); }
  bool prompted() { return visibleAlert(dump()).has_value(); }
};

TEST_F(AnnouncementsTest, ComesAtItsCountsAndNoStartsTheCountOver) {
  boot();
  // A launch adds one, but the prompt goes by the count found before that. A stored 9 becomes 10
  // without a prompt; the next launch finds 10, prompts and stores 11.
  setSetting(kg::shared::kKestrelgateViewAnnouncements, "integer", "9");
  launch();
  EXPECT_FALSE(prompted());
  EXPECT_EQ(counter(), plist::Value(10));

  quit();
  launch();
  auto tree = dump();
  auto alert = visibleAlert(tree);
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->json->text("title"), "Have you read the latest Announcements?");
  EXPECT_EQ(alert->json->text("message"),
            "You can view updates and news in the Announcements section. \n\nWould you like to "
            "view them now?");
  EXPECT_EQ(counter(), plist::Value(11));
  snapshot("prefs-announcements-prompt");
  // The rows beneath take no touches while it is shown.
  auto beneath = device->kgsim({"tap-text", "Page Dots"});
  // The tap has to fail with a message naming the alert, which shows that it was refused and did
  // not merely miss its row.
  EXPECT_EQ(beneath.status, 1);
  EXPECT_EQ(beneath.err,
            "kgsim: \"Page Dots\" lies under the alert \"Have you read the latest "
            "Announcements?\", and only it takes touches.\n");
  tapText("No");
  EXPECT_FALSE(prompted());
  // The answer replaces the 11 stored at launch with 0, so counting begins again.
  EXPECT_EQ(counter(), plist::Value(0));

  // The second count that prompts. As with 10, it is the value before the launch that matters: 250
  // prompts and 251 does not, though the first launch already stores 251.
  relaunchWithCount(250);
  EXPECT_TRUE(prompted());
  EXPECT_EQ(counter(), plist::Value(251));
  tapText("No");
  relaunchWithCount(251);
  EXPECT_FALSE(prompted());
  EXPECT_EQ(counter(), plist::Value(252));
}

TEST_F(AnnouncementsTest, NoSettingsFileNoCountAndNoPrompt) {
  boot();
  // Removed after booting, which may have made the file, and before the launch, so the program
  // starts without one.
  std::filesystem::remove(device->host(kg::shared::kMainSettingsPath));
  launch();
  EXPECT_FALSE(prompted());
  // Checked right after the launch to show that counting it did not create the file. The same
  // check at the end covers the toggle.
  EXPECT_FALSE(std::filesystem::exists(device->host(kg::shared::kMainSettingsPath)));
  // Every switch off, "None", no theme; a toggle writes nothing, says why and
  // leaves the switch showing what is stored.
  std::string text = screenText();
  EXPECT_NE(text.find("cell \"Notification Center\" [switch off]"), std::string::npos) << text;
  // The toggle ends in a store that finds no file to change. The reason must reach both the tool's
  // error output and the device's log.
  auto toggled = device->kgsim({"toggle", "Background"});
  EXPECT_EQ(toggled.status, 1);
  EXPECT_NE(toggled.err.find("could not save " + std::string(kg::shared::kMainSettingsPath) +
                             ": it cannot be read"),
            std::string::npos)
      << toggled.err;
  // Waits for the log line, since it may arrive after the tool has returned.
  EXPECT_TRUE(device->waitFor(kg::testing::logContaining(
      "Cannot save " + std::string(kg::shared::kMainSettingsPath) + ": it cannot be read")));
  EXPECT_NE(screenText().find("cell \"Background\" [switch off]"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(device->host(kg::shared::kMainSettingsPath)));
}

}  // namespace

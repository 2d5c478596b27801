/*
 * Checks that a TemporaryDevice makes itself current, removes itself and splits its log into
 * texts, and that waitFor wakes on changes, reports a timeout and reads files and state. Each test
 * builds its own device, apart from the last, which makes sure that installed() fails without
 * leaving a root.
 */
#include <Foundation/NSLog.h>
#include <KGDeviceFiles/DevicePath.h>
#include <KGDeviceFiles/PlistFile.h>
#include <KGTesting/TemporaryDevice.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;
using kg::testing::Condition;
using kg::testing::TemporaryDevice;

namespace {

TEST(TemporaryDevice, IsCurrentAndGoesAwayEvenWithFoldersLockedInside) {
  fs::path root;
  {
    TemporaryDevice device;
    root = device.root();
    EXPECT_EQ(kg::files::root(), root);
    EXPECT_TRUE(fs::is_directory(device.host("/private/var/mobile/Library/Preferences")));
    device.makeFolder("/Library/Locked/Inner");
    // Without write and search permission a plain remove_all fails here for an ordinary user, so
    // the destructor has to restore them.
    fs::permissions(device.host("/Library/Locked"), fs::perms::owner_read);
  }
  // The parent is checked because the root sits in a private folder that has to go as well.
  EXPECT_FALSE(fs::exists(root.parent_path()));
}

TEST(TemporaryDevice, LogTextsDropTheStampAndKeepTextsOfSeveralLines) {
  TemporaryDevice device;
  NSLog("first");
  NSLog("two\nlines");
  EXPECT_EQ(device.logTexts(), (std::vector<std::string>{"first", "two\nlines"}));
}

// The first check writes the file, so only a wake-up on that change can see it.
TEST(WaitFor, WakesWhenANamedFileChanges) {
  TemporaryDevice device;
  int checks = 0;
  Condition written{"the flag file", {"/Library/Flags/flag"}, [&](const TemporaryDevice& d) {
                      if (checks++ == 0) d.writeFile("/Library/Flags/flag", "up");
                      // The first check returns false even though the file is there by now, so
                      // success needs a second one after the wake-up.
                      return checks > 1 && fs::exists(d.host("/Library/Flags/flag"));
                    }};
  EXPECT_TRUE(device.waitFor(written, std::chrono::seconds(10)));
  EXPECT_EQ(checks, 2);
}

TEST(WaitFor, FailsAfterTheBoundNamingTheConditionAndTheLog) {
  TemporaryDevice device;
  NSLog("something else");
  auto result = device.waitFor(kg::testing::logLine("never"), std::chrono::milliseconds(20));
  ASSERT_FALSE(result);
  EXPECT_NE(std::string(result.message()).find("the log line \"never\""), std::string::npos);
  EXPECT_NE(std::string(result.message()).find("something else"), std::string::npos);
}

TEST(WaitFor, ReadsStateFieldsAndFileContents) {
  TemporaryDevice device;
  device.makeFolder("/private/var/db/kgsim");
  // The state file is written by hand, so this test needs no kgsim.
  ASSERT_TRUE(plist::writeHostFile(device.host("/private/var/db/kgsim/state.plist"),
                                   plist::Value(plist::Dictionary{{"Locked", true}})));
  EXPECT_TRUE(device.waitFor(kg::testing::stateField("Locked", true)));
  EXPECT_FALSE(
      device.waitFor(kg::testing::stateField("Locked", false), std::chrono::milliseconds(1)));
  device.writeFile("/Library/note.txt", "hello there");
  EXPECT_TRUE(device.waitFor(
      kg::testing::fileContent("/Library/note.txt", "says hello",
                               [](std::string_view text) { return text.starts_with("hello"); })));
}

}  // namespace

namespace {

TEST(TemporaryDevice, InstalledWithoutKgsimLeavesNoRootBehind) {
  const char* bin = std::getenv("KG_BIN_DIR");
  // The values are copied since setenv and unsetenv may invalidate what getenv returned.
  const std::string oldBin = bin ? bin : "";
  fs::path tmp = fs::temp_directory_path() / ("kgtesting-" + std::to_string(::getpid()));
  fs::create_directories(tmp);
  const char* oldTmp = std::getenv("TMPDIR");
  const std::string savedTmp = oldTmp ? oldTmp : "";
  // A private TMPDIR makes a leftover root show up as an entry in tmp.
  setenv("TMPDIR", tmp.c_str(), 1);
  unsetenv("KG_BIN_DIR");
  EXPECT_THROW(TemporaryDevice::installed(), std::runtime_error);
  // Both variables are put back before the last check, so that later tests in this process find
  // them as they were.
  if (bin) setenv("KG_BIN_DIR", oldBin.c_str(), 1);
  if (oldTmp) {
    setenv("TMPDIR", savedTmp.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
  EXPECT_TRUE(fs::is_empty(tmp));
  fs::remove_all(tmp);
}

}  // namespace

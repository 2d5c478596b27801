// User defaults stored in the Preferences folder of a temporary device.
#include <Foundation/NSBundle.h>
#include <Foundation/NSUserDefaults.h>
#include <KGDeviceFiles/PlistFile.h>
#include <KGTesting/TemporaryDevice.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Checks that NSUserDefaults and the property list behind it agree in both directions. SetUp
// writes an application bundle with an identifier into a temporary device and names it the main
// bundle, which gives the standard defaults their domain and file. The tests change values through
// the object and read the file directly, or rewrite the file and read through the object.
constexpr const char* kFile = "/private/var/mobile/Library/Preferences/com.example.prefs.plist";

class UserDefaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_.root() / "Applications/Prefs.app");
    ASSERT_TRUE(plist::writeFile("/Applications/Prefs.app/Info.plist",
                                 plist::Dictionary{{"CFBundleIdentifier", "com.example.prefs"}}));
    kg::setMainBundlePath("/Applications/Prefs.app");
  }
  kg::testing::TemporaryDevice root_;
};

TEST_F(UserDefaultsTest, StandardDefaultsAreTheMainBundlesPreferencesFile) {
  auto& defaults = NSUserDefaults::standardUserDefaults();
  EXPECT_EQ(defaults.domain(), "com.example.prefs");
  EXPECT_EQ(defaults.devicePath(), kFile);
  EXPECT_EQ(defaults.objectForKey("kKestrelgateWorkingPlugin"), std::nullopt);

  defaults.setObject("Power", "kKestrelgateWorkingPlugin");
  defaults.setObject(true, "kFlag");
  EXPECT_TRUE(defaults.synchronize());
  auto stored = plist::readDictionary(kFile);
  EXPECT_EQ(plist::stringForKey(stored, "kKestrelgateWorkingPlugin"), "Power");
  EXPECT_TRUE(plist::boolForKey(stored, "kFlag"));
  EXPECT_EQ(defaults.stringForKey("kKestrelgateWorkingPlugin"), "Power");
  // A stored boolean is not converted to text, so the string lookup finds nothing.
  EXPECT_EQ(defaults.stringForKey("kFlag"), std::nullopt);
  EXPECT_TRUE(defaults.boolForKey("kFlag"));

  // Another process rewrote the file: reads see it, and a change keeps it.
  stored["kOther"] = 7;
  ASSERT_TRUE(plist::writeFile(kFile, stored));
  EXPECT_EQ(defaults.integerForKey("kOther"), 7);
  // No synchronize() follows, yet the file has lost kFlag and kept kOther: the change is written
  // at once and applied to the file's present content, not to an older copy.
  defaults.removeObjectForKey("kFlag");
  stored = plist::readDictionary(kFile);
  EXPECT_EQ(plist::valueForKey(stored, "kFlag"), nullptr);
  EXPECT_EQ(plist::integerForKey(stored, "kOther"), 7);
  EXPECT_EQ(defaults.objectForKey("kFlag"), std::nullopt);
}

TEST_F(UserDefaultsTest, AChangeThatCannotBeWrittenStaysVisibleUntilSynchronizeWritesIt) {
  NSUserDefaults defaults("com.example.blocked");
  // The leading slash is cut off because joining a path with an absolute one would drop the root
  // in front of it.
  auto hostFile = root_.root() / defaults.devicePath().substr(1);
  fs::create_directories(hostFile);  // a folder where the file should be
  defaults.setObject("kept", "key");
  EXPECT_EQ(defaults.stringForKey("key"), "kept");
  EXPECT_FALSE(defaults.synchronize());
  // Works because the folder is empty; with it gone, the pending value can be written.
  fs::remove(hostFile);
  EXPECT_TRUE(defaults.synchronize());
  EXPECT_EQ(plist::stringForKey(plist::readDictionary(defaults.devicePath()), "key"), "kept");
}

}  // namespace

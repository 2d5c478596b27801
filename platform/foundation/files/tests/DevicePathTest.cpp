/*
 * Checks how paths on the device become host paths: where the device's root comes from, which
 * folders and links a new device has, and how ".." and symlinks are resolved without leaving the
 * root. The first test changes environment variables and the root of the whole process, while the
 * others work on the temporary device of their fixture. A path that may not be used resolves to
 * nothing rather than to some nearby path. The last test replaces the root and then one of its
 * folders, to show that resolution, reading and writing follow what is on disk now.
 */
#include <KGDeviceFiles/DevicePath.h>
#include <KGDeviceFiles/PlistFile.h>
#include <KGDeviceFiles/SafeFile.h>
#include <KGTesting/TemporaryDevice.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Takes the sources away one by one, from the strongest to the weakest. The answer changes with
// each step, so root() must look at the environment again on each call until setRoot is used.
TEST(DeviceRoot, ComesFromTheEnvironmentWithXdgAndHomeFallbacks) {
  // Declared first, so that it runs before any test of this program sets the override.
  std::string home = getenv("HOME") ? getenv("HOME") : "";
  setenv("KG_DEVICE_ROOT", "/tmp/kg-explicit", 1);
  EXPECT_EQ(kg::files::root(), "/tmp/kg-explicit");
  unsetenv("KG_DEVICE_ROOT");
  setenv("XDG_DATA_HOME", "/tmp/kg-xdg", 1);
  EXPECT_EQ(kg::files::root(), "/tmp/kg-xdg/kestrelgate/device");
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", "/tmp/kg-home", 1);
  EXPECT_EQ(kg::files::root(), "/tmp/kg-home/.local/share/kestrelgate/device");
  // HOME was copied into a string at the start because setenv may invalidate the pointer that
  // getenv returned.
  setenv("HOME", home.c_str(), 1);
  kg::files::setRoot("/tmp/kg-set");
  EXPECT_EQ(kg::files::root(), "/tmp/kg-set");
  EXPECT_STREQ(getenv("KG_DEVICE_ROOT"), "/tmp/kg-set") << "children inherit it";
}

class DevicePaths : public kg::testing::TemporaryDeviceTest {
 protected:
  std::optional<fs::path> resolve(std::string_view devicePath) {
    return kg::files::hostPath(devicePath);
  }
};

TEST_F(DevicePaths, MakingADeviceCreatesTheStandardFoldersAndTheVarLink) {
  for (const char* folder : kg::files::kStandardFolders) {
    EXPECT_TRUE(fs::is_directory(host(folder))) << folder;
  }
  EXPECT_TRUE(fs::is_symlink(device_.root() / "var"));
  // The link's text is relative, so it holds wherever on the host the root lies.
  EXPECT_EQ(fs::read_symlink(device_.root() / "var"), "private/var");
  EXPECT_EQ(kg::files::makeDevice(device_.root()), kg::Outcome::done())
      << "making it again is harmless";
}

// makeDevice must fail on a real "var" folder instead of replacing it, and the reason must name
// it. The attempt is made outside the fixture's own device.
TEST_F(DevicePaths, AVarFolderThatIsNotTheLinkIsReported) {
  fs::path other = device_.outside() / "other";
  fs::create_directories(other / "var");
  auto made = kg::files::makeDevice(other);
  EXPECT_FALSE(made);
  EXPECT_NE(made.reason().find("var"), std::string::npos);
}

TEST_F(DevicePaths, DevicePathsResolveUnderTheRootThroughVar) {
  fs::path root = fs::canonical(device_.root());
  EXPECT_EQ(resolve("/"), root);
  EXPECT_EQ(resolve("/Library/Application Support/Kestrelgate Pro/Plugins/"),
            root / "Library/Application Support/Kestrelgate Pro/Plugins");
  EXPECT_EQ(resolve("/var/mobile/Library/Preferences/a.plist"),
            root / "private/var/mobile/Library/Preferences/a.plist");
  EXPECT_EQ(resolve("/private/var/../var/log"), root / "private/var/log");
  // "/var" leads to private/var, so the first ".." reaches private and the second the root, which
  // is still inside. One more ".." is refused in the next test.
  EXPECT_EQ(resolve("/var/../../etc"), root / "etc");
  EXPECT_EQ(resolve("/var/../Applications"), root / "private/Applications")
      << "\"..\" after a symlink applies to its target";
  EXPECT_EQ(resolve("/var"), root / "var") << "a final symlink is the item itself";
  // A missing folder can be passed through and left again, so resolving a path does not require it
  // to exist.
  EXPECT_EQ(resolve("/missing/../Library"), root / "Library");
}

TEST_F(DevicePaths, PathsThatWouldLeaveTheRootAreRefused) {
  fs::path preferences = host("/private/var/mobile/Library/Preferences");
  fs::create_directory_symlink("/etc", preferences / "absolute-out");
  // The Preferences folder lies five levels below the root, so the sixth ".." steps out of it.
  fs::create_directory_symlink("../../../../../..", preferences / "relative-out");
  // An absolute link target is taken as a host path, so this one stays inside the root and is
  // accepted, unlike "absolute-out".
  fs::create_directory_symlink(device_.root() / "Library", preferences / "absolute-in");
  fs::create_directory_symlink("loop", preferences / "loop");
  const char* refused[] = {
      "",
      "relative/path",
      "/..",
      "/../etc/passwd",
      "/Library/../../etc",
      "/var/../../../etc",
      "/var/mobile/Library/Preferences/absolute-out",
      "/var/mobile/Library/Preferences/absolute-out/passwd",
      "/var/mobile/Library/Preferences/relative-out",
      "/var/mobile/Library/Preferences/relative-out/etc",
      "/var/mobile/Library/Preferences/loop/x",
  };
  for (const char* path : refused) EXPECT_EQ(resolve(path), std::nullopt) << path;
  // The explicit length of 11 keeps the zero byte in the view; a host call would stop there and
  // see only "/Library".
  EXPECT_EQ(resolve(std::string_view("/Library\0/x", 11)), std::nullopt);
  EXPECT_EQ(resolve("/var/mobile/Library/Preferences/absolute-in/Application Support"),
            fs::canonical(device_.root()) / "Library/Application Support");
}

// The root's folder is kept open between calls; a root removed and made
// again at the same path must be the one used from then on, links and all.
TEST_F(DevicePaths, ARootMadeAgainAtTheSamePathIsTheOneUsed) {
  const std::string file = "/Library/Preferences/settings.plist";
  ASSERT_TRUE(kg::files::makeFolders("/Library/Preferences"));
  ASSERT_TRUE(plist::writeFile(file, plist::Dictionary{{"device", "old"}}));
  ASSERT_EQ(plist::stringForKey(plist::readDictionary(file), "device"), "old");
  const std::string oldKey = kg::files::rootKey(device_.root());

  fs::remove_all(device_.root());
  ASSERT_TRUE(kg::files::makeDevice(device_.root()));
  EXPECT_TRUE(plist::readDictionary(file).empty());
  ASSERT_TRUE(kg::files::makeFolders("/Library/Preferences"));
  ASSERT_TRUE(plist::writeFile(file, plist::Dictionary{{"device", "new"}}));
  EXPECT_EQ(plist::stringForKey(plist::readDictionary(file), "device"), "new");
  // The path is the same as before, so the key has to depend on the folder itself and not just on
  // its name.
  EXPECT_NE(kg::files::rootKey(device_.root()), oldKey);

  fs::remove_all(device_.root());
  ASSERT_TRUE(kg::files::makeDevice(device_.root()));
  fs::create_directory(device_.outside() / "elsewhere");
  // makeDevice has just made a real Library folder, which must go before a link can take its name.
  fs::remove_all(device_.root() / "Library");
  fs::create_directory_symlink(device_.outside() / "elsewhere", device_.root() / "Library");
  EXPECT_EQ(resolve("/Library/Preferences"), std::nullopt);
  EXPECT_FALSE(plist::writeFile(file, plist::Dictionary{{"device", "escaped"}}));
  EXPECT_TRUE(fs::is_empty(device_.outside() / "elsewhere"));
}

}  // namespace

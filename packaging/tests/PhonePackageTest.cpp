// The phone-style packages the build makes, installed and removed with kgsim
// on a real device: `kgsim init` records them, Debian's own dpkg-query reads
// the database alike, a theme package appears in the Themes folder, the Power
// page draws with it once it is chosen, and removing it takes exactly it away.
#include <KGTesting/TemporaryDevice.h>
#include <KGTesting/TreeContents.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using kg::testing::CommandResult;
using kg::testing::TemporaryDevice;

const std::string kThemes = "/Library/Application Support/Kestrelgate Pro/Themes/";
const std::string kPreferences = "/private/var/mobile/Library/Preferences/";
const std::string kSettings = kPreferences + "com.thornbeck.kestrelgate.plist";
const std::string kEnabledList =
    kPreferences + "com.thornbeck.kestrelgatepro.plugins.enabled.plist";

fs::path phonePackage(const std::string& name) {
  return fs::path(std::getenv("KG_BIN_DIR")) / ".." / "packages" /
         (name + "_" KG_VERSION "_iphoneos-arm.deb");
}

// The first line of `kgsim dump --text` that shows the lock button's picture.
std::string lockPicture(const TemporaryDevice& device) {
  std::string text = device.kgsim({"dump", "--text"}).out;
  auto at = text.find("Power/lock");
  if (at == std::string::npos) return "(none)\n" + text;
  auto start = text.rfind('\n', at);
  return text.substr(start == std::string::npos ? 0 : start + 1,
                     text.find('\n', at) - (start == std::string::npos ? 0 : start + 1));
}

void reopen(const TemporaryDevice& device) {
  ASSERT_EQ(device.kgsim({"nc", "close"}).status, 0);
  ASSERT_EQ(device.kgsim({"nc", "open"}).status, 0);
}

TEST(PhonePackage, ThemePackageIsInstalledDrawnAndRemoved) {
  auto device = TemporaryDevice::installed();
  const std::string frost = "com.thornbeck.kestrelgatepro.theme.frost";
  const fs::path deb = phonePackage(frost);
  ASSERT_TRUE(fs::exists(deb)) << deb;

  // `init` installed the theme from its package; its removal takes the whole
  // theme away, and nothing of the Default theme.
  const std::string listed = frost + "    " KG_VERSION "  Frost Theme\n";
  EXPECT_NE(device.kgsim({"packages"}).out.find(listed), std::string::npos);
  EXPECT_NE(device.kgsim({"packages", "--json"})
                .out.find(R"({"package": ")" + frost +
                          R"(", "version": ")" KG_VERSION R"(", "name": "Frost Theme")"),
            std::string::npos);
  CommandResult installed = device.kgsim({"install", deb.string()});
  ASSERT_EQ(installed.status, 0) << installed.err;
  EXPECT_EQ(installed.out, "Reinstalled " + frost + " " KG_VERSION ": 40 files\n");
  ASSERT_EQ(device.kgsim({"remove", frost}).status, 0);
  EXPECT_FALSE(fs::exists(device.host(kThemes + "Frost")));
  EXPECT_TRUE(fs::exists(device.host(kThemes + "Default/theme.plist")));
  EXPECT_EQ(device.kgsim({"packages"}).out.find(frost), std::string::npos);

  ASSERT_EQ(device.kgsim({"install", deb.string()}).status, 0);
  EXPECT_TRUE(fs::exists(device.host(kThemes + "Frost/theme.plist")));
  EXPECT_NE(device.kgsim({"packages"}).out.find(listed), std::string::npos);

  // Chosen once the assistant has written its settings and plugin lists.
  ASSERT_EQ(device.boot().status, 0) << device.log();
  ASSERT_TRUE(kg::testing::allOf(
                  {kg::testing::fileExists(kSettings), kg::testing::fileExists(kEnabledList)})
                  .holds(device));
  ASSERT_EQ(device.kgsim({"plist", "set", kSettings, "kKestrelgateCurrentTheme", "string", "Frost"})
                .status,
            0);
  ASSERT_EQ(device.kgsim({"nc", "open"}).status, 0);
  EXPECT_NE(lockPicture(device).find(kThemes + "Frost/Power/lock"), std::string::npos)
      << lockPicture(device);
  fs::path picture = fs::path(KG_OUTPUT_DIR) / "frost-theme-installed.png";
  EXPECT_EQ(device.kgsim({"snapshot", picture.string(), "--scale", "1"}).status, 0);

  // Removed while the device runs: the page falls back to the Default theme.
  ASSERT_EQ(device.kgsim({"remove", frost}).status, 0);
  reopen(device);
  EXPECT_NE(lockPicture(device).find(kThemes + "Default/Power/lock"), std::string::npos)
      << lockPicture(device);
}

std::string output(const std::string& command) {
  std::string out;
  if (FILE* run = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, run)) out.append(buffer, n);
    ::pclose(run);
  }
  return out;
}

TEST(PhonePackage, InitRecordsTheSystemPackagesAndDpkgQueryReadsThemAlike) {
  if (std::system("dpkg-query --version >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "dpkg-query is not installed (Debian's dpkg package)";
  }
  auto device = TemporaryDevice::installed();
  const std::string main = "com.thornbeck.kestrelgatepro";
  for (const char* plugin : {"comm", "lumisnap", "power", "vitals"}) {
    ASSERT_EQ(device.kgsim({"remove", main + "." + plugin}).status, 0) << plugin;
  }
  // Four are left: the assistant with its programs, the two themes and the
  // substrate loader's.
  std::string listed;
  std::istringstream kgsim(device.kgsim({"packages"}).out);
  for (std::string name, version, line; std::getline(kgsim, line);) {
    std::istringstream(line) >> name >> version;
    listed += name + " " + version + "\n";
  }
  EXPECT_EQ(listed, main + " " KG_VERSION "\n" + main + ".theme.default " KG_VERSION "\n" + main +
                        ".theme.frost " KG_VERSION "\nmobilesubstrate " KG_VERSION "\n");
  const std::string query =
      "dpkg-query --admindir='" + device.host("/private/var/lib/dpkg").string() + "' ";
  EXPECT_EQ(output(query + "-W -f='${Package} ${Version}\\n' 2>&1"), listed);

  std::string status = output(query + "-s " + main + ".theme.frost 2>&1");
  EXPECT_NE(status.find("Status: install ok installed\n"), std::string::npos) << status;
  EXPECT_NE(status.find("Depends: " + main + "\n"), std::string::npos) << status;
  // Every path dpkg-query lists is on the device, the theme's files among them.
  std::istringstream files(output(query + "-L " + main + ".theme.frost 2>&1"));
  size_t count = 0;
  for (std::string path; std::getline(files, path); ++count) {
    EXPECT_TRUE(fs::exists(fs::symlink_status(device.host(path)))) << path;
  }
  EXPECT_GT(count, 40u);
  EXPECT_NE(output(query + "-L " + main + ".power 2>&1").find("is not installed"),
            std::string::npos);
}

TEST(PhonePackage, RemovingASystemPackageTakesExactlyItsFilesAndKeepsDependencies) {
  auto device = TemporaryDevice::installed();
  const std::string main = "com.thornbeck.kestrelgatepro";
  const std::string frost = main + ".theme.frost";
  std::ifstream in(device.host("/private/var/lib/dpkg/info/" + frost + ".list"));
  std::set<std::string> owned;
  for (std::string path; std::getline(in, path);) owned.insert(path);
  auto before = kg::testing::treeContents(device.root());

  ASSERT_EQ(device.kgsim({"remove", frost}).status, 0);
  auto after = kg::testing::treeContents(device.root());
  std::set<std::string> gone, changed;
  for (const auto& [path, kind] : before) {
    auto it = after.find(path);
    if (it == after.end())
      gone.insert(path);
    else if (it->second != kind)
      changed.insert(path);
  }
  // Its theme folder whole, and of the database its list and its stanza; the
  // folders it shares with other packages stay.
  std::set<std::string> expected;
  for (const std::string& path : owned) {
    if (path.starts_with(kThemes + "Frost")) {
      expected.insert(path);
    } else {
      EXPECT_TRUE(fs::is_directory(device.host(path))) << path;
    }
  }
  expected.insert("/private/var/lib/dpkg/info/" + frost + ".list");
  EXPECT_EQ(gone, expected);
  EXPECT_EQ(changed, std::set<std::string>{"/private/var/lib/dpkg/status"});
  EXPECT_EQ(after.size() + gone.size(), before.size());

  // The Default theme is what the main package needs: its removal is refused
  // with the name of what depends on it, unless forced.
  CommandResult refused = device.kgsim({"remove", main + ".theme.default"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find(main + " depends on it (--force-depends removes it anyway)"),
            std::string::npos)
      << refused.err;
  EXPECT_TRUE(fs::exists(device.host(kThemes + "Default/theme.plist")));
  CommandResult forced = device.kgsim({"remove", main + ".theme.default", "--force-depends"});
  EXPECT_EQ(forced.status, 0) << forced.err;
  EXPECT_NE(forced.out.find("Forced: " + main + " depends on it"), std::string::npos);
  EXPECT_FALSE(fs::exists(device.host(kThemes + "Default")));
}

TEST(PhonePackage, RefusedPackageNamesItsReasonAndExitsNonZero) {
  auto device = TemporaryDevice::installed();
  device.writeFile("/private/var/tmp/junk.deb", "!<arch>\ndebian-binary   0");
  CommandResult refused = device.kgsim({"install", device.host("/private/var/tmp/junk.deb")});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("cannot be installed: the archive is truncated"), std::string::npos)
      << refused.err;
  CommandResult missing = device.kgsim({"remove", "com.example.absent"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find(
                "com.example.absent cannot be removed: the package com.example.absent is not "
                "installed."),
            std::string::npos)
      << missing.err;
}

}  // namespace

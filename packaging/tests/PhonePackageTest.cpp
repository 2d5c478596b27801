// The phone-style packages the build makes, installed and removed with kgsim
// on a real device: a theme package appears in the Themes folder, the Power
// page draws with it once it is chosen, and removing it takes it away.
#include <KGTesting/TemporaryDevice.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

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

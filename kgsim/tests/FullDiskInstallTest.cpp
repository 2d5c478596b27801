// `kgsim install` over an installed bundle when the disk fills up midway.
#include <KGTesting/TemporaryDevice.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

namespace {

namespace fs = std::filesystem;
using kg::testing::TemporaryDevice;

const std::string kInstalled = "/Library/Application Support/Kestrelgate Pro/Plugins/Big.bundle";

// The version in Info.plist and the payload's size tell later which bundle is installed. Each
// stream is a temporary that closes at the end of its statement, so both files are complete on
// return.
void makeBundle(const fs::path& folder, const std::string& version, std::size_t size) {
  fs::create_directories(folder);
  std::ofstream(folder / "Info.plist")
      << "<plist><dict><key>CFBundleVersion</key><string>" << version << "</string></dict></plist>";
  std::ofstream(folder / "payload.bin") << std::string(size, 'x');
}

std::string contents(const fs::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// kgsim install with files limited to `blocks` of 1 KiB, as on a full disk.
int installWithFileLimit(const TemporaryDevice& device, const fs::path& bundle, int blocks) {
  // Going over the file limit normally kills a process with SIGXFSZ. The signal is ignored here,
  // and stays so across exec, so the write fails with an error instead and the installer has to
  // deal with it as it would on a full disk. The paths stand in single quotes and must not contain
  // one.
  std::string command = "trap '' XFSZ; ulimit -f " + std::to_string(blocks) + "; exec '" +
                        std::getenv("KG_BIN_DIR") + "/kgsim' install '" + bundle.string() +
                        "' 2>/dev/null";
  setenv("KG_DEVICE_ROOT", device.root().c_str(), 1);
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(KgsimInstall, AFullDiskLeavesTheOldBundleWholeAndNoPartialCopy) {
  auto device = TemporaryDevice::installed();
  fs::path work = device.root().parent_path() / (device.root().filename().string() + "-bundles");
  makeBundle(work / "old/Big.bundle", "1", 10);
  // The payload of 4 MiB is far above the limit of 64 blocks while Info.plist is far below it, so
  // the copy fails partway and not at its first file.
  makeBundle(work / "new/Big.bundle", "2", 4 << 20);
  ASSERT_EQ(device.kgsim({"install", (work / "old/Big.bundle").string()}).status, 0);

  EXPECT_NE(installWithFileLimit(device, work / "new/Big.bundle", 64), 0);
  fs::path installed = device.host(kInstalled);
  EXPECT_NE(contents(installed / "Info.plist").find("<string>1</string>"), std::string::npos);
  EXPECT_EQ(contents(installed / "payload.bin"), std::string(10, 'x'));
  // A name that starts with a dot would be a temporary copy left beside the installed bundles.
  for (const auto& entry : fs::directory_iterator(installed.parent_path())) {
    EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
  }

  // The limit applied to the child shell alone, so the same install now succeeds, which also shows
  // that the failed one left nothing in its way.
  ASSERT_EQ(device.kgsim({"install", (work / "new/Big.bundle").string()}).status, 0);
  EXPECT_NE(contents(installed / "Info.plist").find("<string>2</string>"), std::string::npos);
  EXPECT_EQ(fs::file_size(installed / "payload.bin"), std::size_t{4} << 20);
  fs::remove_all(work);
}

// Killed with its copy made, an install leaves nothing in the Plugins folder
// that the assistant could take for a plugin; the next install clears the copy.
TEST(KgsimInstall, AKilledBundleInstallLeavesNothingInThePluginsFolder) {
  auto device = TemporaryDevice::installed();
  fs::path work = device.root().parent_path() / (device.root().filename().string() + "-bundles");
  makeBundle(work / "BigPlug.bundle", "1", 1000);
  fs::path plugins = device.host(kInstalled).parent_path();
  std::set<std::string> before;
  for (const auto& entry : fs::directory_iterator(plugins)) before.insert(entry.path().filename());

  // Makes the installer stop once its copy is made. The variable is removed right after this run,
  // or the later install would stop there too.
  setenv("KG_PACKAGE_STOP_AT", "bundle-copied", 1);
  // A death by signal is reported the way a shell does it: 128 + 9 = 137 for SIGKILL.
  EXPECT_EQ(device.kgsim({"install", (work / "BigPlug.bundle").string()}).status, 128 + SIGKILL);
  unsetenv("KG_PACKAGE_STOP_AT");
  std::set<std::string> after;
  for (const auto& entry : fs::directory_iterator(plugins)) after.insert(entry.path().filename());
  EXPECT_EQ(after, before);

  ASSERT_EQ(device.kgsim({"install", (work / "BigPlug.bundle").string()}).status, 0);
  EXPECT_TRUE(fs::exists(plugins / "BigPlug.bundle/payload.bin"));
  // Empty after the second install, so neither its own copy nor that of the killed one remains.
  EXPECT_TRUE(fs::is_empty(device.host("/private/var/tmp/kgsim-bundles")));
  fs::remove_all(work);
}

}  // namespace

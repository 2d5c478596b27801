// `cmake --install` into a temporary prefix, moved elsewhere before use: the
// installed kgsim makes, boots and snapshots a device on its own.
#include <KGTesting/TemporaryDevice.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using kg::testing::CommandResult;
using kg::testing::runShell;
using kg::testing::TemporaryDevice;

// A file that cannot be opened reads as an empty string, so the caller's check of the contents is
// what fails.
std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool isElf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  char magic[4] = {};
  in.read(magic, 4);
  // A file shorter than four bytes fails the read and counts as no ELF. The literal is in two
  // pieces because "\x7fELF" in one would take the E as another hex digit.
  return in && std::string(magic, 4) ==
                   "\x7f"
                   "ELF";
}

class InstalledSimulator : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // mkdtemp writes the chosen name over the X's in place, so it gets the string's own buffer,
    // and base_ is set only afterwards.
    std::string pattern = (fs::temp_directory_path() / "kg-install-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    base_ = pattern;
    CommandResult install =
        runShell(std::string("'") + KG_CMAKE_COMMAND + "' --install '" + KG_BUILD_DIR +
                 "' --prefix '" + (base_ / "first").string() + "'");
    ASSERT_EQ(install.status, 0) << install.out;
    // Nothing may remember where it was installed.
    fs::rename(base_ / "first", base_ / "moved");
    prefix_ = base_ / "moved";
  }
  static void TearDownTestSuite() {
    // With an error code, a folder that cannot be removed throws nothing out of the teardown.
    std::error_code ec;
    fs::remove_all(base_, ec);
  }

  static fs::path base_;
  static fs::path prefix_;
};
fs::path InstalledSimulator::base_;
fs::path InstalledSimulator::prefix_;

TEST_F(InstalledSimulator, EveryRunPathIsRelativeToItsBinary) {
  // Counted so that an empty tree cannot pass by having nothing to check.
  int binaries = 0;
  for (const auto& entry : fs::recursive_directory_iterator(prefix_)) {
    if (!entry.is_regular_file() || !isElf(entry.path())) continue;
    ++binaries;
    CommandResult dynamic = runShell("readelf -d '" + entry.path().string() + "'");
    ASSERT_EQ(dynamic.status, 0) << dynamic.out;
    std::istringstream lines(dynamic.out);
    for (std::string line; std::getline(lines, line);) {
      if (line.find("RPATH") == std::string::npos) continue;
      auto open = line.find('[');
      ASSERT_NE(open, std::string::npos) << line;
      // With the brackets at 10 and 20 the length is 20 - 10 - 1 = 9: the text between them,
      // without either.
      std::string paths = line.substr(open + 1, line.rfind(']') - open - 1);
      std::istringstream each(paths);
      for (std::string path; std::getline(each, path, ':');) {
        EXPECT_TRUE(path.starts_with("$ORIGIN")) << entry.path() << ": " << path;
      }
    }
  }
  // kgsim, launchd, SpringBoard, the frameworks, the assistant, the widget, a plugin.
  EXPECT_GE(binaries, 11);
}

TEST_F(InstalledSimulator, MakesBootsAndSnapshotsADevice) {
  // Both variables change before the device is made, so that what it starts inherits them. Neither
  // is put back, so later code in this process sees them too.
  setenv("KG_BIN_DIR", (prefix_ / "bin").c_str(), 1);
  unsetenv("KG_PAYLOAD_DIR");
  auto device = TemporaryDevice::installed();
  EXPECT_TRUE(fs::exists(device.root() / "System/Library/Frameworks/libKGUIKit.so"));
  ASSERT_EQ(device.kgsim({"boot"}).status, 0) << device.log();
  ASSERT_EQ(device.kgsim({"nc", "open"}).status, 0) << device.log();
  fs::path snapshot = base_ / "installed.png";
  CommandResult shot = device.kgsim({"snapshot", snapshot.string(), "--scale", "1"});
  ASSERT_EQ(shot.status, 0) << shot.err;
  // A snapshot that was never written reads as empty and fails the signature check below.
  std::string png = readFile(snapshot);
  EXPECT_TRUE(png.starts_with("\x89PNG")) << "no picture at " << snapshot;
  // The signature shows only that a PNG was written; the dump shows that the lock's picture comes
  // from the Default theme.
  std::string text = device.kgsim({"dump", "--text"}).out;
  EXPECT_NE(text.find("Themes/Default/Power/lock"), std::string::npos) << text;
}

}  // namespace

#pragma once
// A device root for one test under the temporary directory, made current for
// this process (and, through KG_DEVICE_ROOT, for the processes it starts) and
// removed when the fixture goes away.
//
//   kg::testing::TemporaryDevice device;                  // the standard folders only
//   auto device = kg::testing::TemporaryDevice::installed();  // `kgsim init`: the build's payload
//   ASSERT_EQ(device.boot().status, 0);                   // SpringBoard and launchd, for real
//   ASSERT_TRUE(device.waitFor(kg::testing::stateField("Locked", true)));  // bounded
//
// kgsim is found in $KG_BIN_DIR (set for every kg_test). A booted device is
// shut down with the fixture, and stops by itself when the test process ends,
// however it ends.
#include <KGTesting/WaitFor.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kg::testing {

struct CommandResult {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs a shell command; what it writes to either stream lands in `out`.
CommandResult runShell(const std::string& command);

class TemporaryDevice {
 public:
  enum class Listing {
    // Whatever the temporary directory's file system does.
    Any,
    // Folders list their entries in the order they were made (tmpfs), for the
    // cases that depend on a listing order; the temporary directory otherwise.
    CreationOrder,
  };

  explicit TemporaryDevice(Listing listing = Listing::Any);
  // A device made by the build's `kgsim init --model`, holding the payload.
  static TemporaryDevice installed(const std::string& model = "iPhone3,1",
                                   Listing listing = Listing::Any);

  ~TemporaryDevice();
  TemporaryDevice(TemporaryDevice&& other) noexcept;
  TemporaryDevice& operator=(TemporaryDevice&&) = delete;
  TemporaryDevice(const TemporaryDevice&) = delete;
  TemporaryDevice& operator=(const TemporaryDevice&) = delete;

  const std::filesystem::path& root() const { return root_; }
  // The private folder that holds the root and goes with it: a place outside
  // the device for files a test must keep out of it.
  std::filesystem::path outside() const { return root_.parent_path(); }
  // The host path of a device path ("/Library/...") on this device.
  std::filesystem::path host(std::string_view devicePath) const;
  // Makes this the device of the process again (after a test switched roots).
  void makeCurrent() const;

  // Runs the build's kgsim on this device.
  CommandResult kgsim(const std::vector<std::string>& args) const;
  // `kgsim boot` with the words given ("--virtual-clock", ...).
  CommandResult boot(const std::vector<std::string>& words = {}) const;

  // The device's system log, whole, and its texts without time stamp and
  // process ("Mon dd hh:mm:ss name[pid]: text" gives "text").
  std::string log() const;
  std::vector<std::string> logTexts() const;
  // Empties the system log, so that later texts are seen alone.
  void clearLog() const;

  // Writes a file at a device path, making its folders.
  void writeFile(std::string_view devicePath, std::string_view contents = "x") const;
  // A small valid PNG (2 x 2, red) at a device path.
  void writePNG(std::string_view devicePath) const;
  void makeFolder(std::string_view devicePath) const;
  // Copies a host file or folder to a device path, replacing what is there.
  void copyIntoDevice(const std::filesystem::path& hostPath, std::string_view devicePath) const;

  // Waits until the condition holds on this device, re-checking it whenever
  // one of the files it names changes; fails with the condition and the log
  // when the bound passes first.
  ::testing::AssertionResult waitFor(const Condition& condition,
                                     std::chrono::milliseconds bound = kWaitBound) const;

 private:
  TemporaryDevice(std::filesystem::path root, bool viaKgsim);
  std::filesystem::path root_;
  // Set once kgsim has run here: only then can there be a device to shut down.
  mutable bool ranKgsim_ = false;
};

// For fixtures: a test whose device is made before the test and removed after.
class TemporaryDeviceTest : public ::testing::Test {
 protected:
  explicit TemporaryDeviceTest(TemporaryDevice::Listing listing = TemporaryDevice::Listing::Any)
      : device_(listing) {}
  std::filesystem::path host(std::string_view devicePath) const { return device_.host(devicePath); }
  std::vector<std::string> logTexts() const { return device_.logTexts(); }

  TemporaryDevice device_;
};

}  // namespace kg::testing

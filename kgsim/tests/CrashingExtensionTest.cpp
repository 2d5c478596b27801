// A substrate extension whose constructor crashes SpringBoard: it is
// quarantined after that one crash, named in the log and in `kgsim state`,
// and the device comes up without it until its files change.
#include <KGTesting/TemporaryDevice.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using kg::testing::logContaining;
using kg::testing::TemporaryDevice;

TEST(CrashingExtension, IsQuarantinedAfterOneCrashAndTheDeviceComesUp) {
  auto device = TemporaryDevice::installed();
  const std::string library = "/Library/MobileSubstrate/DynamicLibraries/KGSimCrashingProbe.dylib";
  const fs::path payload = std::getenv("KG_TEST_PAYLOAD_DIR");
  for (const char* ext : {".dylib", ".plist"}) {
    std::string path = library.substr(0, library.size() - 6) + ext;
    device.copyIntoDevice(payload / path.substr(1), path);
  }
  auto boot = device.boot({"--virtual-clock"});
  ASSERT_EQ(boot.status, 0) << boot.err;
  EXPECT_TRUE(device.waitFor(
      logContaining("while loading " + library + "; that bundle is quarantined until its files")));
  EXPECT_TRUE(device.waitFor(logContaining("MS:Warning: not loading " + library)));
  auto texts = device.logTexts();
  EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                          [](const std::string& t) { return t.ends_with("; starting it again"); }),
            1)
      << "one crash";
  auto state = device.kgsim({"state"});
  EXPECT_NE(state.out.find("Quarantined: " + library), std::string::npos) << state.out;
  EXPECT_EQ(device.kgsim({"nc", "open"}).status, 0);

  fs::last_write_time(device.host(library), fs::file_time_type::clock::now());
  EXPECT_EQ(device.kgsim({"state"}).out.find("Quarantined: " + library), std::string::npos)
      << "changed files lift the quarantine";
}

}  // namespace

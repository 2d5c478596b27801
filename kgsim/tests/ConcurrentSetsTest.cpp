// The system's own writers of one settings file, kgsim and the widget, lose
// none of each other's updates.
#include <KGDeviceFiles/PlistFile.h>
#include <KGTesting/TemporaryDevice.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using kg::testing::TemporaryDevice;

// A path on the device; device.host() turns it into the one on this machine.
const std::string kMainSettings = "/var/mobile/Library/Preferences/com.thornbeck.kestrelgate.plist";

TEST(ConcurrentWriters, SetsDuringNotificationCenterOpeningsAreAllKept) {
  auto device = TemporaryDevice::installed();
  ASSERT_EQ(device.boot().status, 0);
  constexpr int kSetters = 4;
  constexpr int kSets = 75;
  std::vector<std::thread> setters;
  // Each thread counts in its own element, so no lock is needed, and the counts are checked on the
  // main thread after the joins.
  std::vector<int> failures(kSetters, 0);
  for (int s = 0; s < kSetters; ++s) {
    setters.emplace_back([&, s] {
      for (int i = 0; i < kSets; ++i) {
        // Keys such as `kTest2_74` are unique across threads, so 4 times 75 gives 300 keys and a
        // lost update shows as a missing one.
        std::string key = "kTest" + std::to_string(s) + "_" + std::to_string(i);
        if (device.kgsim({"plist", "set", kMainSettings, key, "integer", "1"}).status != 0) {
          ++failures[s];
        }
      }
    });
  }
  // Runs while the setters are still being served, so that both sides write in the same stretch of
  // time.
  for (int opening = 0; opening < 20; ++opening) {
    EXPECT_EQ(device.kgsim({"nc", "open"}).status, 0);
    EXPECT_EQ(device.kgsim({"nc", "close"}).status, 0);
  }
  for (auto& setter : setters) setter.join();
  for (int s = 0; s < kSetters; ++s) EXPECT_EQ(failures[s], 0);
  auto settings = plist::readHostFile(device.host(kMainSettings));
  ASSERT_TRUE(settings && settings->asDictionary());
  for (int s = 0; s < kSetters; ++s) {
    for (int i = 0; i < kSets; ++i) {
      std::string key = "kTest" + std::to_string(s) + "_" + std::to_string(i);
      EXPECT_EQ(plist::integerForKey(*settings->asDictionary(), key), 1) << key;
    }
  }
  // The setters write only kTest keys, so this checks that a setting from elsewhere stands beside
  // them.
  EXPECT_EQ(device.kgsim({"plist", "get", kMainSettings, "kKestrelgateLastActivePage"}).out, "0\n");
}

}  // namespace

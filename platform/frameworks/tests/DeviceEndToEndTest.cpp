// On a booted device: radio changes from several processes, reachability
// and location following kgsim.
#include <CoreFoundation/CFNotificationCenter.h>
#include <CoreLocation/CLLocationManager.h>
#include <Foundation/NSRunLoop.h>
#include <KGDevice/State.h>
#include <KGTesting/TemporaryDevice.h>
#include <SystemConfiguration/SCNetworkReachability.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <vector>

namespace {

using kg::testing::TemporaryDevice;

constexpr const char* kProbe = "/Library/MobileSubstrate/DynamicLibraries/KGRadioProbe";

bool runUntil(const std::function<bool()>& done) {
  return NSRunLoop::mainRunLoop().runUntil(done, 30);
}

class DeviceEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device_ = std::make_unique<TemporaryDevice>(TemporaryDevice::installed("iPhone3,1"));
    std::filesystem::path testPayload = std::getenv("KG_TEST_PAYLOAD_DIR");
    for (const char* ext : {".dylib", ".plist"}) {
      std::string path = std::string(kProbe) + ext;
      device_->copyIntoDevice(testPayload.string() + path, path);
    }
    // WiFi takes three seconds, so that a pending change is surely seen.
    auto profile = kg::device::currentProfile();
    profile.wifiDelay = 3;
    ASSERT_TRUE(kg::device::writeProfile(profile));
    ASSERT_EQ(device_->boot().status, 0);
    ASSERT_TRUE(kg::testing::logLine("No new plugins.").holds(*device_)) << device_->log();
  }
  std::string stateJson() const { return device_->kgsim({"state", "--json"}).out; }
  std::unique_ptr<TemporaryDevice> device_;
};

int changesSeen = 0;
void countChange(CFNotificationCenterRef, void*, const char*, const void*, const void*) {
  ++changesSeen;
}

TEST_F(DeviceEndToEndTest, TwoProcessesTogglingWiFiEndInTheLastRequestedState) {
  CFNotificationCenterAddObserver(CFNotificationCenterGetDarwinNotifyCenter(), nullptr, countChange,
                                  kg::device::kRadioChangedNotification, nullptr,
                                  CFNotificationSuspensionBehaviorDeliverImmediately);
  // SpringBoard asks first, kgsim right after.
  ASSERT_EQ(device_->kgsim({"post", "com.kestrelgate.test.radio-probe.wifi-off"}).status, 0);
  ASSERT_TRUE(device_->waitFor(kg::testing::plistContent(
      kg::device::kStatePath, "with a pending change", [](const plist::Value& v) {
        auto* list = plist::arrayForKey(*v.asDictionary(), "PendingRadioChanges");
        return list && !list->empty();
      })));
  auto asked = device_->kgsim({"radio", "wifi", "on"});
  ASSERT_EQ(asked.status, 0) << asked.err;
  std::string pending = stateJson();
  EXPECT_NE(pending.find("\"pendingRadioChanges\": [{\"radio\": \"wifi\", \"on\": false"),
            std::string::npos)
      << pending;
  EXPECT_NE(pending.find("{\"radio\": \"wifi\", \"on\": true"), std::string::npos) << pending;

  ASSERT_TRUE(device_->waitFor(kg::testing::stateField("PendingRadioChanges", plist::Array{})));
  EXPECT_NE(stateJson().find("\"pendingRadioChanges\": []"), std::string::npos);
  EXPECT_TRUE(kg::device::currentState().wifiEnabled);
  // Both changes were announced: SpringBoard and this process heard them.
  EXPECT_TRUE(device_->waitFor(kg::testing::logLine("Radio probe saw a radio change")));
  EXPECT_TRUE(runUntil([] { return changesSeen > 0; }));
  auto texts = device_->logTexts();
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "WiFi turned off"), 1);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "WiFi turned on"), 1);
}

TEST_F(DeviceEndToEndTest, ReachabilityCallbacksFollowKgsimRadio) {
  auto target = SCNetworkReachabilityCreateWithName(nullptr, "www.example.com");
  std::vector<SCNetworkReachabilityFlags> seen;
  SCNetworkReachabilityContext context{0, &seen, nullptr, nullptr, nullptr};
  SCNetworkReachabilitySetCallback(
      target,
      [](SCNetworkReachabilityRef, SCNetworkReachabilityFlags flags, void* info) {
        static_cast<std::vector<SCNetworkReachabilityFlags>*>(info)->push_back(flags);
      },
      &context);
  ASSERT_TRUE(
      SCNetworkReachabilityScheduleWithRunLoop(target, CFRunLoopGetMain(), kCFRunLoopCommonModes));
  SCNetworkReachabilityFlags flags = 0;
  SCNetworkReachabilityGetFlags(target, &flags);
  EXPECT_EQ(flags, kSCNetworkReachabilityFlagsReachable);
  ASSERT_EQ(device_->kgsim({"radio", "wifi", "off"}).status, 0);
  ASSERT_TRUE(runUntil([&] { return !seen.empty(); }));
  EXPECT_TRUE(seen.back() & kSCNetworkReachabilityFlagsIsWWAN);
  SCNetworkReachabilityUnscheduleFromRunLoop(target, CFRunLoopGetMain(), kCFRunLoopCommonModes);
}

struct Recorder : CLLocationManagerDelegate {
  std::vector<CLLocationCoordinate2D> fixes;
  std::vector<int> errors;
  void locationManager_didUpdateToLocation(const std::shared_ptr<CLLocationManager>&,
                                           const std::shared_ptr<CLLocation>& fix,
                                           const std::shared_ptr<CLLocation>&) override {
    fixes.push_back(fix->coordinate());
  }
  void locationManager_didFailWithError(const std::shared_ptr<CLLocationManager>&,
                                        const NSError& error) override {
    errors.push_back(error.code);
  }
};

TEST_F(DeviceEndToEndTest, KgsimLocationReachesAStartedManagerOncePerChange) {
  auto manager = kg::plainInit<CLLocationManager>();
  auto recorder = std::make_shared<Recorder>();
  manager->setDelegate(recorder);
  manager->startUpdatingLocation();
  ASSERT_TRUE(runUntil([&] { return recorder->fixes.size() == 1; }));
  ASSERT_EQ(device_->kgsim({"location", "48.8584", "2.2945", "35", "3.9"}).status, 0);
  ASSERT_TRUE(runUntil([&] { return recorder->fixes.size() == 2; }));
  EXPECT_DOUBLE_EQ(recorder->fixes[1].latitude, 48.8584);
  ASSERT_EQ(device_->kgsim({"location", "error", "1"}).status, 0);
  ASSERT_TRUE(runUntil([&] { return recorder->errors.size() == 1; }));
  EXPECT_EQ(recorder->errors[0], 1);
  EXPECT_EQ(recorder->fixes.size(), 2u);
  EXPECT_NE(device_->kgsim({"location", "91", "0"}).status, 0);
  EXPECT_NE(device_->kgsim({"radio", "wifi", "maybe"}).status, 0);
}

TEST_F(DeviceEndToEndTest, EverySpringBoardStartPutsTheTorchOut) {
  // A live holder, so only SpringBoard's start can put it out.
  ASSERT_TRUE(kg::device::updateState([](kg::device::State& s) {
    s.torchLit = true;
    s.torchHolderPid = ::getpid();
  }));
  auto before = kg::device::currentState();
  ASSERT_EQ(::kill(before.springBoardPid, SIGKILL), 0);
  ASSERT_TRUE(device_->waitFor(kg::testing::stateField(
      "SpringBoardStartCount", plist::Value(before.springBoardStartCount + 1))));
  ASSERT_TRUE(device_->waitFor(kg::testing::stateField("TorchLit", plist::Value(false))));
  EXPECT_EQ(kg::device::currentState().torchHolderPid, 0);
}

TEST_F(DeviceEndToEndTest, ARadioOwnerThatDiesIsStartedAgainAndCarriesOutWhatWasPending) {
  ASSERT_TRUE(device_->waitFor(kg::testing::plistContent(
      kg::device::kStatePath, "with a radio owner", [](const plist::Value& v) {
        return plist::integerForKey(*v.asDictionary(), "RadioOwnerPID") != 0;
      })));
  int owner = kg::device::currentState().radioOwnerPid;
  ASSERT_EQ(device_->kgsim({"radio", "bluetooth", "on"}).status, 0);
  ASSERT_EQ(::kill(owner, SIGKILL), 0);
  ASSERT_TRUE(device_->waitFor(kg::testing::plistContent(
      kg::device::kStatePath, "with another radio owner", [owner](const plist::Value& v) {
        auto pid = plist::integerForKey(*v.asDictionary(), "RadioOwnerPID");
        return pid != 0 && pid != owner;
      })));
  ASSERT_TRUE(device_->waitFor(kg::testing::stateField("BluetoothPowered", plist::Value(true))));
  EXPECT_TRUE(kg::device::currentState().pendingRadioChanges.empty());
}

}  // namespace

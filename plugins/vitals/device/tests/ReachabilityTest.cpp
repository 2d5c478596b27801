// Reachability, addresses, the public address and the cellular data link on a
// temporary device, against listeners on loopback.
#include <CoreFoundation/notify.h>
#include <Foundation/NSLog.h>
#include <Foundation/NSRunLoop.h>
#include <KGDevice/RadioOwner.h>
#include <KGRuntime/Clock.h>
#include <KGTesting/LoopbackServer.h>
#include <ReachabilityRules.h>
#include <SpringBoardServices/SpringBoardServices.h>
#include <UIKit/UIAlertView.h>
#include <UIKit/UIWindow.h>
#include <VitalsDevice/UIDevice+Reachability.h>
#include <VitalsDevice/wwanconnect.h>
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "LibraryDevice.h"

using namespace kg::devinfo;
using kg::testing::LibraryDevice;
using kg::testing::LoopbackServer;

namespace {

// File descriptors open in this process: a stream left behind keeps one.
int openDescriptorCount() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    ++count;
  }
  return count;
}

class LogLines {
 public:
  LogLines() {
    kg::setLogObserver([this](std::string_view text) { lines_.emplace_back(text); });
  }
  ~LogLines() { kg::setLogObserver({}); }
  bool contains(std::string_view line) const {
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
  }
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

struct Watcher : NSObject, ReachabilityWatcher {
  int changes = 0;
  void reachabilityChanged() override { ++changes; }
};

std::shared_ptr<UIAlertView> shownAlert(const std::shared_ptr<UIWindow>& window) {
  for (const auto& view : window->subviews()) {
    if (auto alert = std::dynamic_pointer_cast<UIAlertView>(view)) return alert;
  }
  return nullptr;
}

kg::bsd::sockaddr_in ipv4Address(const char* dotted, std::uint16_t port) {
  kg::bsd::sockaddr_in address{};
  address.sin_len = sizeof address;
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  inet_pton(AF_INET, dotted, &address.sin_addr);
  return address;
}

void setRadios(LibraryDevice& device, bool wifi, bool cellular) {
  device.changeState([&](kg::device::State& s) {
    s.wifiEnabled = wifi;
    s.cellularData = cellular;
  });
}

}  // namespace

TEST(Reachability, SocketAddressTexts) {
  auto address = ipv4Address("10.0.0.2", 80);
  EXPECT_EQ(UIDevice_Reachability::stringFromAddress(
                reinterpret_cast<const kg::bsd::sockaddr*>(&address)),
            "10.0.0.2:80");
  kg::bsd::sockaddr_in6 v6{};
  v6.sin6_len = sizeof v6;
  v6.sin6_family = AF_INET6;
  v6.sin6_port = htons(80);
  inet_pton(AF_INET6, "fe80::1", &v6.sin6_addr);
  EXPECT_FALSE(
      UIDevice_Reachability::stringFromAddress(reinterpret_cast<const kg::bsd::sockaddr*>(&v6)));
  EXPECT_FALSE(UIDevice_Reachability::stringFromAddress(nullptr));

  kg::bsd::sockaddr_in filled;
  std::memset(&filled, 0xAB, sizeof filled);
  ASSERT_TRUE(UIDevice_Reachability::addressFromString("192.168.1.20", &filled));
  EXPECT_EQ(filled.sin_len, 16);
  EXPECT_EQ(filled.sin_family, 2);
  EXPECT_EQ(filled.sin_port, 0);
  EXPECT_EQ(filled.sin_addr.s_addr, inet_addr("192.168.1.20"));
  for (const std::optional<std::string>& text :
       {std::optional<std::string>(""), std::optional<std::string>(),
        std::optional<std::string>("host"), std::optional<std::string>("10.0.0.300")}) {
    EXPECT_FALSE(UIDevice_Reachability::addressFromString(text, &filled)) << text.value_or("nil");
  }
}

TEST(Reachability, HostNameAndLocalAddresses) {
  LibraryDevice device;
  UIDevice_Reachability reachability;
  EXPECT_EQ(reachability.hostname(), device.profile().hostName + ".local");
  const auto wifi = reachability.localWiFiIPAddress();
  EXPECT_EQ(reachability.activeWLAN(), wifi.has_value());
  // The device's own local name is its WiFi address, loopback without one.
  EXPECT_EQ(reachability.localIPAddress(), wifi.value_or("127.0.0.1"));
  EXPECT_EQ(reachability.getIPAddressForHost("127.0.0.1"), "127.0.0.1");
  EXPECT_FALSE(reachability.getIPAddressForHost("no-such-host.invalid"));
  EXPECT_TRUE(reachability.networkAvailableByNSHost());

  setRadios(device, false, true);
  EXPECT_FALSE(reachability.localWiFiIPAddress());
  EXPECT_FALSE(reachability.activeWLAN());
}

TEST(Reachability, FlagsFollowTheRadios) {
  LibraryDevice device;
  UIDevice_Reachability reachability;
  const struct {
    bool wifi, cellular, available, wwan;
  } cases[] = {{true, true, true, false},
               // The link-local network is never reached over the cellular network.
               {false, true, false, false},
               {false, false, false, false},
               {true, false, true, false}};
  for (const auto& c : cases) {
    setRadios(device, c.wifi, c.cellular);
    EXPECT_EQ(reachability.networkAvailable(), c.available) << c.wifi << c.cellular;
    EXPECT_EQ(reachability.activeWWAN(), c.wwan) << c.wifi << c.cellular;
  }
  // Loopback stays reachable with every radio off.
  testing::internal::CaptureStdout();
  EXPECT_TRUE(reachability.hostAvailable("127.0.0.1"));
  EXPECT_FALSE(reachability.hostAvailable("no-such-host.invalid"));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error recovering IP address from host name\n");
}

TEST(Reachability, WiFiCheckAlertsHalfASecondLater) {
  kg::useVirtualClock();
  LibraryDevice device;
  auto window = std::make_shared<UIWindow>();
  window->makeKeyAndVisible();
  UIDevice_Reachability reachability;

  setRadios(device, true, true);
  EXPECT_EQ(reachability.performWiFiCheck(), reachability.localWiFiIPAddress().has_value());
  setRadios(device, false, true);
  window = std::make_shared<UIWindow>();
  window->makeKeyAndVisible();
  EXPECT_FALSE(reachability.performWiFiCheck());
  EXPECT_FALSE(shownAlert(window));
  kg::advanceVirtualClock(0.49);
  EXPECT_FALSE(shownAlert(window));
  kg::advanceVirtualClock(0.01);
  auto alert = shownAlert(window);
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), kWiFiRequiredAlert);
  EXPECT_EQ(alert->message(), "");
  EXPECT_EQ(alert->buttonTitles(), std::vector<std::string>{"OK"});
}

TEST(Reachability, WatcherIsToldOfChanges) {
  LibraryDevice device;
  LogLines log;
  auto stranger = std::make_shared<NSObject>();
  EXPECT_FALSE(UIDevice_Reachability::scheduleReachabilityWatcher(stranger));
  EXPECT_TRUE(
      log.contains("Watcher must conform to ReachabilityWatcher protocol. Cannot continue."));

  auto watcher = std::make_shared<Watcher>();
  ASSERT_TRUE(UIDevice_Reachability::scheduleReachabilityWatcher(watcher));
  // As the radio owner completes a change.
  setRadios(device, false, false);
  notify_post(kg::device::kRadioChangedNotification);
  EXPECT_TRUE(NSRunLoop::currentRunLoop().runUntil([&] { return watcher->changes > 0; }, 10));
  UIDevice_Reachability::unscheduleReachabilityWatcher();
  EXPECT_TRUE(log.contains("Unscheduled reachability"));
  const int seen = watcher->changes;
  setRadios(device, true, true);
  notify_post(kg::device::kRadioChangedNotification);
  // One pass delivers the post, the next the target's callback.
  kg::advanceVirtualClock(0);
  kg::advanceVirtualClock(0);
  EXPECT_EQ(watcher->changes, seen);

  // Nothing is scheduled any more.
  UIDevice_Reachability::unscheduleReachabilityWatcher();
  EXPECT_TRUE(log.contains("Error: Could not unschedule reachability"));
}

TEST(Reachability, PublicAddressFromTheConfiguredService) {
  LibraryDevice device;
  LoopbackServer server;
  server.serve("/ip", "203.0.113.9\n", "text/plain");
  device.setSetting(kKestrelgatePublicAddressURL,
                    NSStringWithFormat("http://127.0.0.1:%d/ip", server.port()));
  EXPECT_EQ(UIDevice_Reachability().whatismyipdotcom(), "203.0.113.9\n");
  EXPECT_TRUE(server.lastRequest().starts_with("GET /ip HTTP/1.0\r\n")) << server.lastRequest();

  const auto closed = LoopbackServer::closedPort();
  const auto url = NSStringWithFormat("http://127.0.0.1:%d/ip", closed);
  device.setSetting(kKestrelgatePublicAddressURL, url);
  EXPECT_EQ(UIDevice_Reachability().whatismyipdotcom(),
            NSStringWithFormat("Could not read %@: Connection refused.", url));
}

class CellularLink : public ::testing::Test {
 protected:
  LibraryDevice device;
};

TEST_F(CellularLink, OpensAgainstAListenerAndStaysOpen) {
  for (const char* host : {"127.0.0.1", "localhost"}) {
    SCOPED_TRACE(host);
    LoopbackServer server;
    device.setSetting(kKestrelgateWWANHost, NSStringWithFormat("%s:%d", host, server.port()));
    int refCon = 7;
    static int calls;
    calls = 0;
    testing::internal::CaptureStdout();
    MyStreamInfo* link = StartWWAN([](void* data) { calls += *static_cast<int*>(data); }, &refCon);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(link);
    EXPECT_TRUE(link->isConnected);
    EXPECT_FALSE(link->errorOccurred);
    EXPECT_TRUE(link->isClientSet);
    EXPECT_EQ(CFWriteStreamGetStatus(link->wStreamRef), kCFStreamStatusOpen);
    EXPECT_EQ(calls, 7);
    EXPECT_EQ(out,
              "CFWriteStreamOpen returned with no error - calling CFRunLoopRun"
              "MyCFWriteStreamClientCallBack entered - event is 1\n"
              "write stream connected"
              "after CFRunLoopRun - returning");
    EXPECT_TRUE(
        NSRunLoop::currentRunLoop().runUntil([&] { return server.connectionCount() == 1; }, 10));

    testing::internal::CaptureStdout();
    StopWWAN(link);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "stopWWAN entered");
  }
}

TEST_F(CellularLink, RefusedLeavesNothingBehind) {
  device.setSetting(kKestrelgateWWANHost,
                    NSStringWithFormat("127.0.0.1:%d", LoopbackServer::closedPort()));
  const int descriptors = openDescriptorCount();
  testing::internal::CaptureStdout();
  EXPECT_FALSE(StartWWAN(nullptr, nullptr));
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("MyCFWriteStreamClientCallBack entered - event is 8\n"
                     "write stream error 111 .. giving up\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(openDescriptorCount(), descriptors);
}

TEST_F(CellularLink, ForcedLinkIsKeptUntilShutdown) {
  LoopbackServer server;
  device.setSetting(kKestrelgateWWANHost, NSStringWithFormat("127.0.0.1:%d", server.port()));
  LogLines log;
  testing::internal::CaptureStdout();
  EXPECT_TRUE(UIDevice_Reachability::forceWWAN());
  EXPECT_NE(testing::internal::GetCapturedStdout().find(
                "myClientCallback entered - value from refCon is 0\n"),
            std::string::npos);
  EXPECT_TRUE(log.contains("Started WWAN"));
  EXPECT_TRUE(UIDevice_Reachability::hasWWANLink());
  UIDevice_Reachability::shutdownWWAN();
  EXPECT_FALSE(UIDevice_Reachability::hasWWANLink());
  UIDevice_Reachability::shutdownWWAN();

  device.setSetting(kKestrelgateWWANHost,
                    NSStringWithFormat("127.0.0.1:%d", LoopbackServer::closedPort()));
  testing::internal::CaptureStdout();
  EXPECT_FALSE(UIDevice_Reachability::forceWWAN());
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(log.contains("Failed to start WWAN"));
  EXPECT_FALSE(UIDevice_Reachability::hasWWANLink());
}

TEST(CellularLinkDeathTest, StoppingNoLinkIsAnAssertion) {
  EXPECT_DEATH(StopWWAN(nullptr), "myInfoPtr != NULL.*UIDevice\\+Extensions/wwanconnect");
  EXPECT_DEATH(CleanupAfterWAAN(nullptr), "myInfoPtr != NULL");
}

// Airplane mode goes through SpringBoardServices to the radio owner, and only
// while SpringBoard is running and both libraries are there.
TEST(AirplaneMode, SwitchedThroughSpringBoardServices) {
  kg::useVirtualClock();
  LibraryDevice device;
  kg::device::RadioOwner owner;
  const auto pending = [] { return kg::device::currentState().pendingRadioChanges.size(); };
  // This process stands in for a running SpringBoard.
  device.changeState([](kg::device::State& s) { s.springBoardPid = getpid(); });
  UIDevice_Reachability::setAPMode(true);
  EXPECT_EQ(pending(), 0u);

  device.installFromPayload(kUIKitLibraryPath);
  device.installFromPayload(kSpringBoardServicesPath);
  device.changeState([](kg::device::State& s) { s.springBoardPid = 0; });
  UIDevice_Reachability::setAPMode(true);
  EXPECT_EQ(pending(), 0u);

  device.changeState([](kg::device::State& s) { s.springBoardPid = getpid(); });
  UIDevice_Reachability::setAPMode(true);
  EXPECT_EQ(pending(), 1u);
  kg::advanceVirtualClock(device.profile().airplaneModeDelay + 0.1);
  EXPECT_TRUE(kg::device::currentState().airplaneMode);
  EXPECT_EQ(pending(), 0u);
}

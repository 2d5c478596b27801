// The library's queries on a temporary device: identity from the profile,
// live figures from the host through the platform, and the fallbacks.
#include <CoreTelephony/CTTelephonyNetworkInfo.h>
#include <DeviceFormats.h>
#include <Foundation/NSDate.h>
#include <KGDeviceFiles/PlistFile.h>
#include <KGRuntime/Clock.h>
#include <KGSystem/HostSources.h>
#include <ModelTables.h>
#include <Shared/Keys.h>
#include <Shared/Paths.h>
#include <SpringBoard/SBPlatformController.h>
#include <SpringBoard/SBWiFiManager.h>
#include <VitalsDevice/DeviceFunctions.h>
#include <VitalsDevice/RvsStats.h>
#include <VitalsDevice/UIDevice+Hardware.h>
#include <VitalsDevice/UIDevice+IOKit_Extensions.h>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "LibraryDevice.h"

using namespace kg::devinfo;
using kg::testing::LibraryDevice;

namespace {

// SpringBoard's controllers as this process sees them: present only while a
// test says so.
struct SpringBoardObjects {
  static inline std::string buildVersion;
  static inline std::optional<std::string> networkName;
};

class TestPlatformController : public SBPlatformController {
 public:
  std::string systemBuildVersion() override { return SpringBoardObjects::buildVersion; }
};
class TestPlatformControllerClass : public SBPlatformControllerClass {
 public:
  using SBPlatformControllerClass::SBPlatformControllerClass;
  id createInstance() const override { return nullptr; }
  std::shared_ptr<SBPlatformController> sharedInstance() const override {
    if (SpringBoardObjects::buildVersion.empty()) return nullptr;
    return std::make_shared<TestPlatformController>();
  }
};
class TestWiFiManager : public SBWiFiManager {
 public:
  bool wiFiEnabled() override { return true; }
  void setWiFiEnabled(bool) override {}
  std::string currentNetworkName() override { return *SpringBoardObjects::networkName; }
};
class TestWiFiManagerClass : public SBWiFiManagerClass {
 public:
  using SBWiFiManagerClass::SBWiFiManagerClass;
  id createInstance() const override { return nullptr; }
  std::shared_ptr<SBWiFiManager> sharedInstance() const override {
    if (!SpringBoardObjects::networkName) return nullptr;
    return std::make_shared<TestWiFiManager>();
  }
};

const bool kRegistered = [] {
  NSRegisterClass(std::make_shared<TestPlatformControllerClass>("SBPlatformController"));
  NSRegisterClass(std::make_shared<TestWiFiManagerClass>("SBWiFiManager"));
  return true;
}();

std::string upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), ::toupper);
  return text;
}

// The host's own figure for a /proc/meminfo line, in kB.
std::int64_t meminfo(const std::string& field) {
  std::ifstream in("/proc/meminfo");
  std::string name;
  std::int64_t value;
  std::string unit;
  while (in >> name >> value >> unit) {
    if (name == field + ":") return value;
  }
  return -1;
}

// The last IPv4 address of a host interface, as the host lists it.
std::string hostIPv4(const std::string& interfaceName) {
  ifaddrs* list = nullptr;
  std::string found = "N/A";
  if (getifaddrs(&list) != 0) return found;
  for (auto* entry = list; entry; entry = entry->ifa_next) {
    if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET) continue;
    if (interfaceName != entry->ifa_name) continue;
    char text[INET_ADDRSTRLEN];
    inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(entry->ifa_addr)->sin_addr, text,
              sizeof text);
    found = text;
  }
  freeifaddrs(list);
  return found;
}

}  // namespace

TEST(DeviceQueries, ModelAndHardwareFromTheProfile) {
  for (const char* model : {"iPhone3,1", "iPhone4,1", "iPod1,1", "iPad2,2"}) {
    SCOPED_TRACE(model);
    LibraryDevice device(model);
    const auto& profile = device.profile();
    UIDevice_Hardware hardware;
    EXPECT_EQ(hardware.platform(), model);
    EXPECT_EQ(getPlatform(), model);
    EXPECT_EQ(hardware.hwmodel(), profile.board);
    EXPECT_EQ(hardware.cpuFrequency(), profile.cpuFrequency);
    EXPECT_EQ(hardware.busFrequency(), profile.busFrequency);
    EXPECT_EQ(hardware.totalMemory(), profile.physicalMemory);
    EXPECT_EQ(hardware.userMemory(), profile.userMemory);
    EXPECT_EQ(hardware.platformString(), platformStringFor(platformTypeFor(model, 320)));
    EXPECT_EQ(hardware.platformCode(), platformCodeFor(platformTypeFor(model, 320)));
    EXPECT_EQ(deviceInfo(), deviceInfoFor(model));
    EXPECT_EQ(hasCellular(), hasCellularFor(model));
    EXPECT_EQ(isiPhone4(), isiPhone4For(model));
    EXPECT_EQ(UIDevice_Hardware::getSysInfoByName("no.such.variable"), "");
    EXPECT_EQ(UIDevice_Hardware::getSysInfo(9999), 0u);
  }
}

TEST(DeviceQueries, IdentityTextsAreTheProfiles) {
  LibraryDevice phone("iPhone3,1");
  phone.installFromPayload(kCoreTelephonyPath);
  const auto& profile = phone.profile();
  ASSERT_FALSE(profile.wifiAddress.empty());
  EXPECT_EQ(UIDevice_Hardware().macaddress(), upper(profile.wifiAddress));
  UIDevice_IOKit_Extensions registry;
  EXPECT_EQ(registry.serialnumber(), profile.serialNumber);
  EXPECT_EQ(registry.imei(), profile.imei);
  EXPECT_EQ(registry.backlightlevel(), std::to_string(profile.backlightLevel));
  EXPECT_FALSE(getValue("no-such-property"));
  EXPECT_EQ(getCarrier(), profile.carrierName);

  LibraryDevice pod("iPod4,1");
  pod.installFromPayload(kCoreTelephonyPath);
  EXPECT_FALSE(UIDevice_IOKit_Extensions().imei());
  EXPECT_EQ(getCarrier(), "None");
}

TEST(DeviceQueries, LiveFiguresAgreeWithTheHost) {
  LibraryDevice device;
  const std::int64_t hostFree = (meminfo("MemFree") + meminfo("Inactive")) >> 10;
  EXPECT_NEAR(getFreeMem(), hostFree, 256);

  struct statvfs host {};
  ASSERT_EQ(statvfs(device.root().c_str(), &host), 0);
  const double total = double(host.f_blocks) * host.f_frsize;
  const double available = double(host.f_bavail) * host.f_frsize;
  EXPECT_NEAR(double(*getDiskSize()), total, total * 0.001);
  EXPECT_NEAR(double(*UIDevice_Hardware().freeDiskSpace()), available, 256.0 * (1 << 20));
  // Both halves of the free-space text are the same file system here.
  const std::string expected =
      availableDiskSpaceText(static_cast<std::uint32_t>(host.f_frsize), host.f_bavail);
  const std::string text = getFreeSpace();
  double var = 0, root = 0;
  char varUnit[3] = {}, rootUnit[3] = {};
  ASSERT_EQ(
      std::sscanf(text.c_str(), "%lf %2s on /var, %lf %2s on /", &var, varUnit, &root, rootUnit), 4)
      << text;
  EXPECT_TRUE(text.ends_with(" on /")) << text;
  EXPECT_EQ(varUnit, expected.substr(expected.size() - 2));
  EXPECT_EQ(std::string(rootUnit), varUnit);
  EXPECT_NEAR(var, std::stod(expected), std::stod(expected) * 0.01);
  EXPECT_NEAR(root, var, var * 0.01);

  EXPECT_EQ(ipForInterface("en0"), hostIPv4(kg::sys::hostInterfaceFor("en0")));
  EXPECT_EQ(ipForInterface("lo0"), "127.0.0.1");
  EXPECT_EQ(ipForInterface("en7"), "N/A");
}

TEST(DeviceQueries, UptimeFromTheDevicesBootTime) {
  // The wall clock stands still on the virtual clock, so whole seconds are exact.
  kg::useVirtualClock();
  LibraryDevice device;
  const double now = std::floor(NSDate::date().timeIntervalSince1970());
  for (auto [seconds, text] : {std::pair{3599.0, "0h 59min ago"},
                               {3600.0, "1h 0min ago"},
                               {27 * 3600.0 + 200, "27h 3min ago"}}) {
    device.changeState([&](kg::device::State& s) { s.bootTime = now - seconds; });
    EXPECT_EQ(getUptime(), text);
  }
}

TEST(DeviceQueries, DiskStatisticsSnapshot) {
  LibraryDevice device;
  auto missing = RvsStats::initWithFilePath("/no/such/folder");
  EXPECT_EQ(missing->tStats().blockSize, 0u);
  EXPECT_EQ(missing->getAvailableDiskSpace(), "0.00 KB");
  auto var = RvsStats::initWithFilePath("/var");
  EXPECT_GT(var->tStats().availableBlocks, 0u);
}

TEST(DeviceQueries, WifiNetworkNameNeedsAnAddressAndAName) {
  LibraryDevice device;
  SpringBoardObjects::networkName = "Kestrel Home";
  EXPECT_EQ(getWifiInfo(), ipForInterface("en0") == "N/A" ? "N/A" : "Kestrel Home");
  device.changeState([](kg::device::State& s) { s.wifiEnabled = false; });
  EXPECT_EQ(ipForInterface("en0"), "N/A");
  EXPECT_EQ(getWifiInfo(), "N/A");
  device.changeState([](kg::device::State& s) { s.wifiEnabled = true; });
  SpringBoardObjects::networkName = "";
  EXPECT_EQ(getWifiInfo(), "N/A");
  SpringBoardObjects::networkName.reset();
  EXPECT_EQ(getWifiInfo(), "N/A");
}

TEST(DeviceQueries, CellularAddressOnlyWhileDataIsOn) {
  LibraryDevice device;
  device.changeState([](kg::device::State& s) { s.cellularData = false; });
  EXPECT_EQ(getDataIP(), "N/A");
  device.changeState([](kg::device::State& s) { s.cellularData = true; });
  EXPECT_NE(getDataIP(), "N/A");
}

TEST(DeviceQueries, FirmwareWithAndWithoutSpringBoard) {
  LibraryDevice device;
  SpringBoardObjects::buildVersion = "9A405";
  EXPECT_EQ(firmwareInfo(), "5.0.1 (9A405)");
  SpringBoardObjects::buildVersion.clear();
  EXPECT_EQ(firmwareInfo(), "5.0.1 ((null))");
}

TEST(DeviceQueries, StoredLocationTexts) {
  LibraryDevice device;
  EXPECT_EQ(getLocation(), "Unknown");
  EXPECT_EQ(getLocationSpeed(), "0 MPH");
  EXPECT_EQ(getLocationAltitude(), "0 ft.");
  // The current date in its default description, "2012-01-05 15:04:05 +0000".
  const std::string before = NSDate::date().description();
  const std::string stamp = getLocationTimestamp();
  const std::string after = NSDate::date().description();
  EXPECT_TRUE(stamp == before || stamp == after) << stamp;
  EXPECT_TRUE(stamp.ends_with(" +0000")) << stamp;

  device.makeFolder("/private/var/mobile/Library/Thornbeck/Kestrelgate");
  ASSERT_TRUE(
      plist::writeFile(kg::shared::kVitalsSettingsPath,
                       plist::Dictionary{{kg::shared::kKestrelgateLcoation, "30N 97W"},
                                         {kg::shared::kKestrelgateLcoationSpeed, "3 MPH"},
                                         {kg::shared::kKestrelgateLocationAltitude, "120 ft."},
                                         {kg::shared::kKestrelgateLocationTimeStamp, "1/5/2012"}}));
  EXPECT_EQ(getLocation(), "30N 97W");
  EXPECT_EQ(getLocationSpeed(), "3 MPH");
  EXPECT_EQ(getLocationAltitude(), "120 ft.");
  EXPECT_EQ(getLocationTimestamp(), "1/5/2012");
}

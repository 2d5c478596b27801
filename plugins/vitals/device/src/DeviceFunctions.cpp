#include <CoreTelephony/CTTelephonyNetworkInfo.h>
#include <DeviceFormats.h>
#include <Foundation/NSDate.h>
#include <Foundation/NSLog.h>
#include <KGBSD/BSD.h>
#include <KGDeviceFiles/PlistFile.h>
#include <ModelTables.h>
#include <Shared/Keys.h>
#include <Shared/Paths.h>
#include <SpringBoard/SBPlatformController.h>
#include <SpringBoard/SBWiFiManager.h>
#include <VitalsDevice/DeviceFunctions.h>
#include <VitalsDevice/RvsStats.h>
#include <VitalsDevice/UIDevice+Hardware.h>
#include <sys/time.h>

#include "StandardStreams.h"

namespace kg::devinfo {

namespace {

template <class Manager, class ManagerClass>
std::shared_ptr<Manager> sharedSpringBoardObject(const char* className) {
  auto cls = std::dynamic_pointer_cast<ManagerClass>(NSClassFromString(className));
  return cls ? cls->sharedInstance() : nullptr;
}

plist::Dictionary vitalsSettings() {
  return plist::readDictionary(kg::shared::kVitalsSettingsPath);
}

}  // namespace

std::string getPlatform() {
  return UIDevice_Hardware::getSysInfoByName("hw.machine");
}

std::string deviceInfo() {
  return deviceInfoFor(getPlatform());
}

bool hasCellular() {
  return hasCellularFor(getPlatform());
}

bool isiPhone4() {
  return isiPhone4For(getPlatform());
}

std::int64_t getFreeMem() {
  kg::bsd::vm_statistics_data_t stats{};
  kg::bsd::mach_msg_type_number_t count = kg::bsd::HOST_VM_INFO_COUNT;
  kg::bsd::vm_size_t pageSize = 0;
  const auto host = kg::bsd::mach_host_self();
  if (kg::bsd::host_page_size(host, &pageSize) != kg::bsd::KERN_SUCCESS ||
      kg::bsd::host_statistics(host, kg::bsd::HOST_VM_INFO,
                               reinterpret_cast<kg::bsd::host_info_t>(&stats),
                               &count) != kg::bsd::KERN_SUCCESS) {
    NSLog(kVMStatsUnavailable);
    return -1;
  }
  return freeMemoryMebibytes(stats.free_count, stats.inactive_count, pageSize);
}

std::string getFreeSpace() {
  return freeSpaceText(RvsStats::initWithFilePath("/var")->getAvailableDiskSpace(),
                       RvsStats::initWithFilePath("/")->getAvailableDiskSpace());
}

std::optional<std::uint64_t> getDiskSize() {
  return UIDevice_Hardware().totalDiskSpace();
}

std::optional<std::int64_t> getBootTime() {
  int mib[2] = {kg::bsd::CTL_KERN, kg::bsd::KERN_BOOTTIME};
  timeval boot{};
  size_t size = sizeof boot;
  if (kg::bsd::sysctl(mib, 2, &boot, &size, nullptr, 0) != 0) return {};
  return boot.tv_sec;
}

std::string getUptime() {
  return uptimeText(getBootTime(),
                    static_cast<std::int64_t>(NSDate::date().timeIntervalSince1970()));
}

std::string firmwareInfo() {
  std::optional<std::string> build;
  if (auto controller = sharedSpringBoardObject<SBPlatformController, SBPlatformControllerClass>(
          "SBPlatformController")) {
    build = controller->systemBuildVersion();
  }
  return firmwareText(UIDevice::currentDevice()->systemVersion(), build);
}

std::string getCarrier() {
  std::optional<std::string> name;
  const std::string model = UIDevice::currentDevice()->model();
  if (model != "iPad" && model != "iPod touch") {
    if (auto info = CTTelephonyNetworkInfo::create()) {
      if (auto carrier = info->subscriberCellularProvider()) name = carrier->carrierName();
    }
  }
  return carrierText(model, name);
}

std::string ipForInterface(const std::string& interfaceName) {
  return ipForInterface(readInterfaceList(), interfaceName);
}

std::string ipForInterface(const InterfaceList& interfaces, const std::string& interfaceName) {
  if (!interfaces) return kNotAvailable;
  return lastIPv4Address(*interfaces, interfaceName);
}

std::string getWifiInfo() {
  return getWifiInfo(readInterfaceList());
}

// Without an address the answer is "N/A" whatever the network: SpringBoard
// is asked only when its name can show.
std::string getWifiInfo(const InterfaceList& interfaces) {
  const std::string address = ipForInterface(interfaces, "en0");
  std::optional<std::string> network;
  if (address == kNotAvailable) return wifiInfoText(address, network);
  if (auto manager = sharedSpringBoardObject<SBWiFiManager, SBWiFiManagerClass>("SBWiFiManager")) {
    network = manager->currentNetworkName();
  }
  return wifiInfoText(address, network);
}

std::optional<std::string> macaddress(const InterfaceList& interfaces) {
  auto bytes = interfaces ? linkAddressOf(*interfaces, "en0") : std::nullopt;
  if (!bytes) {
    writeStandardOutput("Error: if_nametoindex error\n");
    return {};
  }
  return macAddressText(*bytes);
}

std::string getDataIP() {
  return ipForInterface("pdp_ip0");
}

std::string getLocation() {
  return getLocation(vitalsSettings());
}

std::string getLocationSpeed() {
  return getLocationSpeed(vitalsSettings());
}

std::string getLocationAltitude() {
  return getLocationAltitude(vitalsSettings());
}

std::string getLocationTimestamp() {
  return getLocationTimestamp(vitalsSettings());
}

std::string getLocation(const plist::Dictionary& settings) {
  return storedText(settings, kg::shared::kKestrelgateLcoation, "Unknown");
}

std::string getLocationSpeed(const plist::Dictionary& settings) {
  return storedText(settings, kg::shared::kKestrelgateLcoationSpeed, "0 MPH");
}

std::string getLocationAltitude(const plist::Dictionary& settings) {
  return storedText(settings, kg::shared::kKestrelgateLocationAltitude, "0 ft.");
}

std::string getLocationTimestamp(const plist::Dictionary& settings) {
  if (settings.contains(kg::shared::kKestrelgateLocationTimeStamp)) {
    return storedText(settings, kg::shared::kKestrelgateLocationTimeStamp, "");
  }
  return NSDate::date().description();
}

}  // namespace kg::devinfo

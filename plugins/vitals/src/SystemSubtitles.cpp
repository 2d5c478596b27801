#include "SystemSubtitles.h"

#include <KGBSD/ifaddrs.h>
#include <KGBSD/unistd.h>
#include <VitalsDevice/DeviceFunctions.h>
#include <VitalsDevice/UIDevice+Hardware.h>
#include <VitalsDevice/UIDevice+IOKit_Extensions.h>
#include <VitalsDevice/UIDevice+Reachability.h>

#include "VitalsTexts.h"

namespace kg::vitals {

namespace {

std::vector<InterfaceCounters> readCounters() {
  std::vector<InterfaceCounters> entries;
  kg::bsd::ifaddrs* list = nullptr;
  if (kg::bsd::getifaddrs(&list) != 0) return entries;
  for (auto* entry = list; entry; entry = entry->ifa_next) {
    if (!entry->ifa_addr || !entry->ifa_name) continue;
    InterfaceCounters counters{entry->ifa_name, entry->ifa_addr->sa_family};
    if (counters.family == kg::bsd::AF_LINK && entry->ifa_data) {
      const auto* data = static_cast<const kg::bsd::if_data*>(entry->ifa_data);
      counters.receivedBytes = data->ifi_ibytes;
      counters.sentBytes = data->ifi_obytes;
    }
    entries.push_back(std::move(counters));
  }
  kg::bsd::freeifaddrs(list);
  return entries;
}

std::string orEmpty(const std::optional<std::string>& text) {
  return text.value_or("");
}

std::string loadAverages() {
  double averages[2] = {};
  if (kg::bsd::getloadavg(averages, 2) < 2) return loadAverageText(std::nullopt);
  return loadAverageText(std::pair{averages[0], averages[1]});
}

std::string capacity() {
  auto bytes = UIDevice_Hardware().totalDiskSpace();
  return bytes ? capacityText(*bytes) : "";
}

}  // namespace

TrafficTotals currentTraffic() {
  return sumTraffic(readCounters());
}

std::string systemSubtitle(int tag) {
  using namespace kg::devinfo;
  switch (tag) {
    case 0:
      return freeMemoryText(getFreeMem());
    case 1:
      return getWifiInfo();
    case 2:
      return ipForInterface("en0");
    case 3:
      return trafficText(currentTraffic().wifiReceived);
    case 4:
      return trafficText(currentTraffic().wifiSent);
    case 5:
      return ipForInterface("pdp_ip0");
    case 6:
      return trafficText(currentTraffic().wwanReceived);
    case 7:
      return trafficText(currentTraffic().wwanSent);
    case 8:
      return getLocation();
    case 9:
      return getLocationTimestamp();
    case 10:
      return getLocationAltitude();
    case 11:
      return getLocationSpeed();
    case 12:
      return getCarrier();
    case 13:
      return deviceInfo();
    case 14:
      return getUptime();
    case 15:
      return firmwareInfo();
    case 16:
      return orEmpty(UIDevice_IOKit_Extensions().serialnumber());
    case 17:
      return orEmpty(UIDevice_IOKit_Extensions().imei());
    case 18:
      return orEmpty(UIDevice_Reachability().hostname());
    case 19:
      return orEmpty(UIDevice_Hardware().macaddress());
    case 20:
      return capacity();
    case 21:
      return getFreeSpace();
    case 22:
      return frequencyText(UIDevice_Hardware().cpuFrequency());
    case 23:
      return frequencyText(UIDevice_Hardware().busFrequency());
    case 24:
      return UIDevice_Hardware().platformCode();
    case 25:
      return loadAverages();
    case 27:
      return UIDevice::currentDevice()->uniqueIdentifier();
    default:
      return "";
  }
}

}  // namespace kg::vitals

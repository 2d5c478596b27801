/*
 * Maps a row's tag to its value text. Figures that several rows share come through the reading
 * passed in, which loads each source once, while the rest are asked for on the spot. Raw numbers
 * go through the text functions, and most values that may be absent become an empty string, so a
 * row shows a blank instead of failing.
 */
#include "SystemSubtitles.h"

#include <DeviceFormats.h>
#include <Foundation/NSDate.h>
#include <KGBSD/unistd.h>
#include <VitalsDevice/DeviceFunctions.h>
#include <VitalsDevice/UIDevice+Hardware.h>
#include <VitalsDevice/UIDevice+Reachability.h>

#include "VitalsTexts.h"

namespace kg::vitals {

namespace {

std::string orEmpty(const std::optional<std::string>& text) {
  return text.value_or("");
}

std::string loadAverages() {
  double averages[2] = {};
  // getloadavg returns how many samples it filled in, or -1 on failure. Anything below 2 leaves at
  // least one average unset, so neither is shown.
  if (kg::bsd::getloadavg(averages, 2) < 2) return loadAverageText(std::nullopt);
  return loadAverageText(std::pair{averages[0], averages[1]});
}

std::string capacity() {
  auto bytes = UIDevice_Hardware().totalDiskSpace();
  // An unknown size gives a blank value, not "0.00 GB".
  return bytes ? capacityText(*bytes) : "";
}

}  // namespace

std::string systemSubtitle(int tag, SystemReading& reading) {
  using namespace kg::devinfo;
  // The case numbers are the positions in the title table of rowTitle; a value placed under
  // another number appears beside the wrong title.
  switch (tag) {
    // Reached from the row's timer, not from its layout, which only schedules the refresh.
    case 0:
      return freeMemoryText(getFreeMem());
    case 1:
      return getWifiInfo(reading.interfaces());
    case 2:
      // Only this exact interface is asked for its address, whereas the traffic rows sum every
      // name with the prefix "en".
      return ipForInterface(reading.interfaces(), "en0");
    case 3:
      return trafficText(reading.traffic().wifiReceived);
    case 4:
      return trafficText(reading.traffic().wifiSent);
    case 5:
      return ipForInterface(reading.interfaces(), "pdp_ip0");
    case 6:
      return trafficText(reading.traffic().wwanReceived);
    case 7:
      return trafficText(reading.traffic().wwanSent);
    case 8:
      // The four location rows read texts from the settings file and start no location request.
      return getLocation(reading.settings());
    case 9:
      return getLocationTimestamp(reading.settings());
    case 10:
      return getLocationAltitude(reading.settings());
    case 11:
      return getLocationSpeed(reading.settings());
    case 12:
      return getCarrier();
    case 13:
      return reading.figures().device;
    case 14:
      // The boot time is cached for the process, but the current time is taken at each call, so
      // the text moves on with every layout.
      return uptimeText(reading.figures().bootSeconds,
                        static_cast<std::int64_t>(NSDate::date().timeIntervalSince1970()));
    case 15:
      return reading.figures().firmware;
    case 16:
      return orEmpty(reading.figures().serialNumber);
    case 17:
      return orEmpty(reading.figures().imei);
    case 18:
      return orEmpty(UIDevice_Reachability().hostname());
    case 19:
      return orEmpty(macaddress(reading.interfaces()));
    case 20:
      return capacity();
    case 21:
      return getFreeSpace();
    case 22:
      return frequencyText(reading.figures().cpuFrequency);
    case 23:
      return frequencyText(reading.figures().busFrequency);
    case 24:
      return reading.figures().platformCode;
    case 25:
      return loadAverages();
    case 27:
      return reading.figures().uniqueIdentifier;
    // Covers the spacer row, 26, and tags outside the table, matching the empty title they get.
    default:
      return "";
  }
}

}  // namespace kg::vitals

/*
 * Fetches each source on first request and keeps the result for as long as the object lives, so
 * rows sharing a reading see one consistent state. Traffic is derived from the cached interface
 * list.
 */
#include "SystemReading.h"

#include <KGDeviceFiles/PlistFile.h>
#include <Shared/Paths.h>

namespace kg::vitals {

const plist::Dictionary& SystemReading::settings() {
  if (!settings_) settings_ = plist::readSharedDictionary(kg::shared::kVitalsSettingsPath);
  return *settings_;
}

const kg::devinfo::InterfaceList& SystemReading::interfaces() {
  // The list is itself optional: the outer one records that a read took place, so a failed read is
  // remembered and not repeated for each row.
  if (!interfaces_) interfaces_ = kg::devinfo::readInterfaceList();
  return *interfaces_;
}

const TrafficTotals& SystemReading::traffic() {
  if (!traffic_) {
    std::vector<InterfaceCounters> counters;
    if (const auto& list = interfaces()) {
      for (const auto& entry : *list) {
        counters.push_back({entry.name, entry.family, entry.receivedBytes, entry.sentBytes});
      }
    }
    traffic_ = sumTraffic(counters);
  }
  return *traffic_;
}

const DeviceFigures& SystemReading::figures() {
  // Points at the process-wide figures and does not own them.
  if (!figures_) figures_ = &deviceFigures();
  return *figures_;
}

}  // namespace kg::vitals

/*
 * Keeps the status bar's overridden time, carrier and battery level in one plist. Reading fills in
 * what the file gives; writing replaces the whole file with the fields that are set, or deletes it
 * when none is.
 */
#include <Foundation/NSFileManager.h>
#include <KGDevice/StatusBarOverrides.h>
#include <KGDeviceFiles/PlistFile.h>

namespace kg::device {

StatusBarOverrides statusBarOverrides() {
  auto file = plist::readDictionary(kStatusBarOverridesPath);
  StatusBarOverrides o;
  o.time = plist::stringForKey(file, "Time");
  o.carrier = plist::stringForKey(file, "Carrier");
  if (const plist::Value* battery = plist::valueForKey(file, "BatteryPercent")) {
    // A value that is no integer or lies outside 0 to 100 leaves the battery unset: 100 is kept,
    // 101 ignored.
    if (auto n = battery->asInteger(); n && *n >= 0 && *n <= 100) {
      o.batteryPercent = static_cast<int>(*n);
    }
  }
  return o;
}

bool writeStatusBarOverrides(const StatusBarOverrides& o) {
  if (o.empty()) return clearStatusBarOverrides();
  plist::Dictionary file;
  if (o.time) file.insert_or_assign("Time", *o.time);
  if (o.carrier) file.insert_or_assign("Carrier", *o.carrier);
  if (o.batteryPercent) file.insert_or_assign("BatteryPercent", std::int64_t{*o.batteryPercent});
  return plist::writeFile(kStatusBarOverridesPath, plist::Value(std::move(file)));
}

bool clearStatusBarOverrides() {
  auto& fm = NSFileManager::defaultManager();
  // A file that does not exist counts as cleared, so that case succeeds without a removal.
  return !fm.fileExistsAtPath(kStatusBarOverridesPath) ||
         fm.removeItemAtPath(kStatusBarOverridesPath, nullptr);
}

}  // namespace kg::device

#pragma once
// What one layout pass of the Vitals page reads: the Vitals settings file,
// the interface list and the device's fixed figures, each taken when a row
// first needs it and then shared by every row of the pass. The page's set-up
// makes one for itself and its rows' first layout; every later layout of a
// row makes its own, so a row never shows what an earlier pass read.
#include <KGPropertyList/Plist.h>
#include <VitalsDevice/DeviceFunctions.h>

#include <memory>
#include <optional>

#include "DeviceFigures.h"
#include "TrafficTotals.h"

namespace kg::vitals {

class SystemReading {
 public:
  const plist::Dictionary& settings();
  bool setting(const char* key) { return plist::boolForKey(settings(), key); }
  const kg::devinfo::InterfaceList& interfaces();
  // The link-level counters of the interface list; all zero without it.
  const TrafficTotals& traffic();
  const DeviceFigures& figures();

 private:
  std::shared_ptr<const plist::Dictionary> settings_;
  std::optional<kg::devinfo::InterfaceList> interfaces_;
  std::optional<TrafficTotals> traffic_;
  const DeviceFigures* figures_ = nullptr;
};

}  // namespace kg::vitals

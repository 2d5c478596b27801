/*
 * Sorts each link-level entry by its name's prefix in one pass and adds its counters to that
 * kind's 32-bit sums; an empty list gives all zeros.
 */
#include "TrafficTotals.h"

namespace kg::vitals {

namespace {
constexpr int kLinkFamily = 18;
}

TrafficTotals sumTraffic(const std::vector<InterfaceCounters>& entries) {
  TrafficTotals totals;
  for (const auto& entry : entries) {
    if (entry.family != kLinkFamily) continue;
    if (entry.name.starts_with("en")) {
      totals.wifiReceived += entry.receivedBytes;
      totals.wifiSent += entry.sentBytes;
    } else if (entry.name.starts_with("pdp_ip")) {
      totals.wwanReceived += entry.receivedBytes;
      totals.wwanSent += entry.sentBytes;
    }
  }
  return totals;
}

}  // namespace kg::vitals

#pragma once
// The traffic rows' figures: the interfaces' byte counters summed by kind.
#include <cstdint>
#include <string>
#include <vector>

namespace kg::vitals {

// One entry of the interface address list: its family, and for a link-level
// entry the interface's 32-bit byte counters.
struct InterfaceCounters {
  std::string name;
  int family = 0;
  std::uint32_t receivedBytes = 0;
  std::uint32_t sentBytes = 0;
};

// Sums that wrap as the phone's 32-bit counters do.
struct TrafficTotals {
  std::uint32_t wifiReceived = 0;
  std::uint32_t wifiSent = 0;
  std::uint32_t wwanReceived = 0;
  std::uint32_t wwanSent = 0;

  bool operator==(const TrafficTotals&) const = default;
};

// Link-level entries (family 18) only: names beginning "en" count as WiFi,
// "pdp_ip" as cellular data; every other entry is left out.
TrafficTotals sumTraffic(const std::vector<InterfaceCounters>& entries);

}  // namespace kg::vitals

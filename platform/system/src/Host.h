#pragma once
// The host's live figures, read under the overridable /proc root.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kg::sys {

// /proc/meminfo in kibibytes by field name ("MemFree", "Inactive", ...).
std::map<std::string, std::uint64_t> readMeminfo();

struct LoadAverages {
  double one = 0, five = 0, fifteen = 0;
};
std::optional<LoadAverages> readLoadAverages();

struct InterfaceCounters {
  std::uint64_t receivedBytes = 0, receivedPackets = 0, receivedErrors = 0;
  std::uint64_t sentBytes = 0, sentPackets = 0, sentErrors = 0;
};
// /proc/net/dev by host interface name.
std::map<std::string, InterfaceCounters> readInterfaceCounters();
// The interface of the default route in /proc/net/route; empty when none.
std::string defaultRouteInterface();

// One phone interface of the device now.
struct PhoneInterface {
  std::string name;      // "lo0", "en0", "pdp_ip0"
  std::string hostName;  // the host interface behind it
  unsigned index = 0;
  std::uint8_t type = 0;
  unsigned flags = 0;
  std::vector<std::uint8_t> linkAddress;
  bool carriesAddresses = true;  // false for "en0" while WiFi is off
};
std::vector<PhoneInterface> phoneInterfaces();

}  // namespace kg::sys

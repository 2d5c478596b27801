#include "CapabilityKeys.h"

#include <Foundation/NSLog.h>

namespace kg::devinfo {

std::vector<std::string> supportedCapabilities(const CapabilityTest& supports) {
  std::vector<std::string> keys;
  for (const char* key : kCapabilityKeys) {
    if (supports(key)) keys.emplace_back(key);
  }
  return keys;
}

std::string capabilityScanReport(const std::optional<std::string>& marketingName,
                                 const CapabilityTest& supports) {
  std::string report = NSStringWithFormat("Device: %s\n", marketingName);
  for (const char* key : kCapabilityKeys) {
    report += NSStringWithFormat("%s: %s\n", key, supports(key) ? "Yes" : "No");
  }
  return report;
}

}  // namespace kg::devinfo

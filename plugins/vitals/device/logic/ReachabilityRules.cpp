#include "ReachabilityRules.h"

namespace kg::devinfo {

bool networkAvailableFromFlags(std::uint32_t flags) {
  return (flags & kReachabilityReachable) && !(flags & kReachabilityConnectionRequired);
}

bool activeWWANFromFlags(std::uint32_t flags) {
  return networkAvailableFromFlags(flags) && (flags & kReachabilityIsWWAN);
}

bool networkAvailableByHost(std::size_t hostAddressCount,
                            const std::optional<std::string>& localAddress) {
  if (hostAddressCount != 1) return true;
  return localAddress != "127.0.0.1";
}

}  // namespace kg::devinfo

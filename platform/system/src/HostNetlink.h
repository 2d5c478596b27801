#pragma once
// The host's interfaces as the kernel's routing socket tells them. Addresses
// are kept until the kernel announces a change of a link or an address;
// counters are asked for at each reading. Both sockets stay open in the
// process (a forked child opens its own).
#include <sys/socket.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Host.h"

namespace kg::sys {

// One IPv4 or IPv6 address of a host interface, as getifaddrs(3) gives it.
struct HostAddress {
  std::string interface;
  sockaddr_storage address{};
  sockaddr_storage netmask{};
  // The broadcast address, or the other end of a point-to-point link.
  std::optional<sockaddr_storage> destination;
};

// The host's addresses; null when the kernel cannot be asked.
std::shared_ptr<const std::vector<HostAddress>> hostAddresses();

// The counters of the named host interfaces now; names the host does not
// have are left out.
std::map<std::string, InterfaceCounters> hostLinkCounters(const std::vector<std::string>& names);

}  // namespace kg::sys

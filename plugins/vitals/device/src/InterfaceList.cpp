#include <KGBSD/ifaddrs.h>
#include <KGBSD/socket.h>
#include <VitalsDevice/InterfaceList.h>
#include <arpa/inet.h>

#include <cstddef>

namespace kg::devinfo {

namespace {

std::optional<std::string> addressText(const kg::bsd::sockaddr* address) {
  if (!address) return {};
  char text[INET6_ADDRSTRLEN] = {};
  if (address->sa_family == AF_INET) {
    const auto* in = reinterpret_cast<const kg::bsd::sockaddr_in*>(address);
    inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
  } else if (address->sa_family == AF_INET6) {
    const auto* in6 = reinterpret_cast<const kg::bsd::sockaddr_in6*>(address);
    inet_ntop(AF_INET6, &in6->sin6_addr, text, sizeof text);
  } else {
    return {};
  }
  return std::string(text);
}

// The interface's counters and link-level address of an AF_LINK entry.
void takeLinkData(const kg::bsd::ifaddrs& entry, InterfaceEntry& plain) {
  if (const auto* data = static_cast<const kg::bsd::if_data*>(entry.ifa_data)) {
    plain.receivedBytes = data->ifi_ibytes;
    plain.sentBytes = data->ifi_obytes;
  }
  const auto* link = reinterpret_cast<const kg::bsd::sockaddr_dl*>(entry.ifa_addr);
  // The name and the address lie within the record's own length.
  if (offsetof(kg::bsd::sockaddr_dl, sdl_data) + link->sdl_nlen + link->sdl_alen > link->sdl_len) {
    return;
  }
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(kg::bsd::LLADDR(link));
  plain.linkAddress.assign(bytes, bytes + link->sdl_alen);
}

}  // namespace

std::optional<std::vector<InterfaceEntry>> readInterfaceList() {
  kg::bsd::ifaddrs* list = nullptr;
  if (kg::bsd::getifaddrs(&list) != 0) return {};
  std::vector<InterfaceEntry> entries;
  for (auto* entry = list; entry; entry = entry->ifa_next) {
    if (!entry->ifa_addr) continue;
    InterfaceEntry plain{entry->ifa_name ? entry->ifa_name : "", entry->ifa_addr->sa_family,
                         addressText(entry->ifa_addr).value_or(""), addressText(entry->ifa_netmask),
                         addressText(entry->ifa_dstaddr)};
    if (plain.family == kFamilyLink) takeLinkData(*entry, plain);
    entries.push_back(std::move(plain));
  }
  kg::bsd::freeifaddrs(list);
  return entries;
}

}  // namespace kg::devinfo

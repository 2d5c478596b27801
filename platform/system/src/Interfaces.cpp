#include <KGBSD/ifaddrs.h>
#include <KGSystem/HostSources.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <type_traits>

#include "Host.h"
#include "HostNetlink.h"

namespace kg::bsd {
namespace {

// One entry with room for everything it points to, freed as one block.
struct Entry {
  ifaddrs ifa;
  char name[IFNAMSIZ];
  union Address {
    sockaddr plain;
    sockaddr_in v4;
    sockaddr_in6 v6;
    sockaddr_dl link;
  } address, netmask, destination;
  if_data data;
};
static_assert(std::is_standard_layout_v<Entry>);

Entry* newEntry(const sys::PhoneInterface& phone) {
  auto* e = new Entry{};
  std::strncpy(e->name, phone.name.c_str(), IFNAMSIZ - 1);
  e->ifa.ifa_name = e->name;
  e->ifa.ifa_flags = phone.flags;
  return e;
}

bool copyHostAddress(const ::sockaddr* host, Entry::Address& out) {
  if (!host) return false;
  if (host->sa_family == AF_INET) {
    auto* in = reinterpret_cast<const ::sockaddr_in*>(host);
    out.v4.sin_len = sizeof(sockaddr_in);
    out.v4.sin_family = AF_INET;
    out.v4.sin_port = in->sin_port;
    out.v4.sin_addr = in->sin_addr;
    return true;
  }
  if (host->sa_family == AF_INET6) {
    auto* in6 = reinterpret_cast<const ::sockaddr_in6*>(host);
    out.v6.sin6_len = sizeof(sockaddr_in6);
    out.v6.sin6_family = AF_INET6;
    out.v6.sin6_port = in6->sin6_port;
    out.v6.sin6_flowinfo = in6->sin6_flowinfo;
    out.v6.sin6_addr = in6->sin6_addr;
    out.v6.sin6_scope_id = in6->sin6_scope_id;
    return true;
  }
  return false;
}

void fillLinkAddress(const sys::PhoneInterface& phone, sockaddr_dl& link) {
  link.sdl_len = sizeof(sockaddr_dl);
  link.sdl_family = AF_LINK;
  link.sdl_index = static_cast<std::uint16_t>(phone.index);
  link.sdl_type = phone.type;
  link.sdl_nlen = static_cast<std::uint8_t>(phone.name.size());
  link.sdl_alen = static_cast<std::uint8_t>(phone.linkAddress.size());
  std::memcpy(link.sdl_data, phone.name.data(), phone.name.size());
  std::copy(phone.linkAddress.begin(), phone.linkAddress.end(),
            reinterpret_cast<std::uint8_t*>(link.sdl_data) + phone.name.size());
}

// The host's byte counters of the interfaces behind the phone's: from the
// kernel with the host's own /proc, else from the fixture's net/dev.
std::map<std::string, sys::InterfaceCounters> hostCounters(
    const std::vector<sys::PhoneInterface>& phones) {
  if (sys::procRoot() != "/proc") return sys::readInterfaceCounters();
  std::vector<std::string> names;
  for (const auto& phone : phones) names.push_back(phone.hostName);
  return sys::hostLinkCounters(names);
}

}  // namespace

// The interface statistics the phone keeps: 32-bit counters that wrap.
void fillInterfaceData(const sys::PhoneInterface& phone,
                       const std::map<std::string, sys::InterfaceCounters>& counters,
                       if_data& data) {
  data.ifi_type = phone.type;
  data.ifi_addrlen = static_cast<std::uint8_t>(phone.linkAddress.size());
  data.ifi_mtu = phone.type == IFT_LOOP ? 16384 : 1500;
  if (auto it = counters.find(phone.hostName); it != counters.end()) {
    data.ifi_ibytes = static_cast<std::uint32_t>(it->second.receivedBytes);
    data.ifi_obytes = static_cast<std::uint32_t>(it->second.sentBytes);
    data.ifi_ipackets = static_cast<std::uint32_t>(it->second.receivedPackets);
    data.ifi_opackets = static_cast<std::uint32_t>(it->second.sentPackets);
    data.ifi_ierrors = static_cast<std::uint32_t>(it->second.receivedErrors);
    data.ifi_oerrors = static_cast<std::uint32_t>(it->second.sentErrors);
  }
}

void fillLinkMessage(const sys::PhoneInterface& phone,
                     const std::map<std::string, sys::InterfaceCounters>& counters,
                     if_msghdr& header, sockaddr_dl& link) {
  header = {};
  header.ifm_msglen = static_cast<std::uint16_t>(sizeof(if_msghdr) + sizeof(sockaddr_dl));
  header.ifm_version = RTM_VERSION;
  header.ifm_type = RTM_IFINFO;
  header.ifm_addrs = 0x10;  // RTA_IFP: the link-level address follows
  header.ifm_flags = static_cast<std::int32_t>(phone.flags);
  header.ifm_index = static_cast<std::uint16_t>(phone.index);
  fillInterfaceData(phone, counters, header.ifm_data);
  link = {};
  fillLinkAddress(phone, link);
}

int getifaddrs(ifaddrs** list) {
  if (!list) {
    errno = EINVAL;
    return -1;
  }
  const auto phones = sys::phoneInterfaces();
  const auto counters = hostCounters(phones);
  const auto host = sys::hostAddresses();
  ifaddrs* head = nullptr;
  ifaddrs** tail = &head;
  auto append = [&](Entry* e) {
    *tail = &e->ifa;
    tail = &e->ifa.ifa_next;
  };
  for (const auto& phone : phones) {
    Entry* link = newEntry(phone);
    fillLinkAddress(phone, link->address.link);
    link->ifa.ifa_addr = &link->address.plain;
    fillInterfaceData(phone, counters, link->data);
    link->ifa.ifa_data = &link->data;
    append(link);
    if (!phone.carriesAddresses || !host) continue;
    for (const auto& h : *host) {
      if (phone.hostName != h.interface) continue;
      Entry* e = newEntry(phone);
      if (!copyHostAddress(reinterpret_cast<const ::sockaddr*>(&h.address), e->address)) {
        delete e;
        continue;
      }
      e->ifa.ifa_addr = &e->address.plain;
      if (copyHostAddress(reinterpret_cast<const ::sockaddr*>(&h.netmask), e->netmask)) {
        e->ifa.ifa_netmask = &e->netmask.plain;
      }
      if (h.destination &&
          copyHostAddress(reinterpret_cast<const ::sockaddr*>(&*h.destination), e->destination)) {
        e->ifa.ifa_dstaddr = &e->destination.plain;
      }
      append(e);
    }
  }
  *list = head;
  return 0;
}

void freeifaddrs(ifaddrs* list) {
  while (list) {
    ifaddrs* next = list->ifa_next;
    delete reinterpret_cast<Entry*>(list);
    list = next;
  }
}

unsigned int if_nametoindex(const char* name) {
  if (!name) return 0;
  for (const auto& phone : sys::phoneInterfaces()) {
    if (phone.name == name) return phone.index;
  }
  return 0;
}

}  // namespace kg::bsd

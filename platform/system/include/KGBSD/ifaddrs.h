#pragma once
// The interface address list and interface indexes (see KGBSD/BSD.h).
//
// The list holds the phone's interfaces: "lo0", "en0" (mapped to the host's
// interface with the default route, else loopback) and "pdp_ip0" (only while
// cellular data is on). Each has one AF_LINK entry, whose ifa_data points to
// its if_data, and an AF_INET entry per IPv4 address; "en0" has no IPv4
// address while WiFi is off. Addresses are phone-shaped (sockaddr_in with
// sin_len).
#include <KGBSD/socket.h>
#include <net/if.h>

#ifndef ifa_broadaddr
#define ifa_broadaddr ifa_ifu.ifu_broadaddr
#endif
#ifndef ifa_dstaddr
#define ifa_dstaddr ifa_ifu.ifu_dstaddr
#endif

namespace kg::bsd {

struct ifaddrs {
  ifaddrs* ifa_next;
  char* ifa_name;
  unsigned int ifa_flags;  // IFF_UP, IFF_LOOPBACK, IFF_RUNNING, ... (host values)
  sockaddr* ifa_addr;
  sockaddr* ifa_netmask;
  // ifa_broadaddr or ifa_dstaddr, spelled through the same union as the
  // host's <ifaddrs.h> so that its macros and ours read it alike.
  union {
    sockaddr* ifu_broadaddr;
    sockaddr* ifu_dstaddr;
  } ifa_ifu;
  void* ifa_data;  // if_data for AF_LINK entries, else null
};

// 0 and a list to be released with freeifaddrs; -1 with errno on failure.
int getifaddrs(ifaddrs** list);
void freeifaddrs(ifaddrs* list);

// The index of a phone interface ("lo0" 1, "en0" 2, "pdp_ip0" 3 while it is
// there); 0 for any other name.
unsigned int if_nametoindex(const char* name);

}  // namespace kg::bsd

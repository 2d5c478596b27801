#pragma once
// The phone's socket addresses and interface records (see KGBSD/BSD.h).
// AF_INET (2) and AF_INET6 are the host's macros; AF_LINK is the phone's 18.
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdint>

namespace kg::bsd {

inline constexpr int AF_LINK = 18;

struct sockaddr {
  std::uint8_t sa_len;
  std::uint8_t sa_family;
  char sa_data[14];
};

struct sockaddr_in {
  std::uint8_t sin_len;  // 16
  std::uint8_t sin_family;
  in_port_t sin_port;  // network byte order
  in_addr sin_addr;
  char sin_zero[8];
};

struct sockaddr_in6 {
  std::uint8_t sin6_len;  // 28
  std::uint8_t sin6_family;
  in_port_t sin6_port;
  std::uint32_t sin6_flowinfo;
  in6_addr sin6_addr;
  std::uint32_t sin6_scope_id;
};

// A link-level address: the interface name (sdl_nlen bytes, no NUL) and then
// the address (sdl_alen bytes) in sdl_data.
struct sockaddr_dl {
  std::uint8_t sdl_len;
  std::uint8_t sdl_family;  // AF_LINK
  std::uint16_t sdl_index;
  std::uint8_t sdl_type;  // IFT_ETHER, IFT_LOOP, IFT_CELLULAR
  std::uint8_t sdl_nlen;
  std::uint8_t sdl_alen;
  std::uint8_t sdl_slen;
  char sdl_data[12];
};

inline constexpr std::uint8_t IFT_ETHER = 0x06;
inline constexpr std::uint8_t IFT_LOOP = 0x18;
inline constexpr std::uint8_t IFT_CELLULAR = 0xff;

inline const char* LLADDR(const sockaddr_dl* s) {
  return s->sdl_data + s->sdl_nlen;
}

struct timeval32 {
  std::int32_t tv_sec;
  std::int32_t tv_usec;
};

// Interface statistics; the byte and packet counters are 32 bits and wrap.
struct if_data {
  std::uint8_t ifi_type, ifi_typelen, ifi_physical, ifi_addrlen, ifi_hdrlen, ifi_recvquota,
      ifi_xmitquota, ifi_unused1;
  std::uint32_t ifi_mtu, ifi_metric, ifi_baudrate;
  std::uint32_t ifi_ipackets, ifi_ierrors, ifi_opackets, ifi_oerrors, ifi_collisions;
  std::uint32_t ifi_ibytes, ifi_obytes;
  std::uint32_t ifi_imcasts, ifi_omcasts, ifi_iqdrops, ifi_noproto;
  std::uint32_t ifi_recvtiming, ifi_xmittiming;
  timeval32 ifi_lastchange;
  std::uint32_t ifi_unused2, ifi_hwassist, ifi_reserved1, ifi_reserved2;
};
static_assert(sizeof(if_data) == 96);

inline constexpr std::uint8_t RTM_IFINFO = 0xe;
inline constexpr int RTM_VERSION = 5;

// One interface of the routing interface list; its sockaddr_dl follows.
struct if_msghdr {
  std::uint16_t ifm_msglen;  // header and address
  std::uint8_t ifm_version;
  std::uint8_t ifm_type;  // RTM_IFINFO
  std::int32_t ifm_addrs;
  std::int32_t ifm_flags;
  std::uint16_t ifm_index;
  if_data ifm_data;
};
static_assert(sizeof(if_msghdr) == 112);

}  // namespace kg::bsd

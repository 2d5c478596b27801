#pragma once
// Network addresses and link-level data read from the platform, as texts.
#include <sys/socket.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kg::devinfo {

// One entry of the interface address list, already written as texts; a
// link-level entry also carries the interface's 32-bit byte counters and its
// link-level address.
struct InterfaceEntry {
  std::string name;
  int family = 0;  // AF_INET, AF_INET6 or the link-level family
  std::string address;
  std::optional<std::string> netmask;
  std::optional<std::string> destination;  // broadcast or point-to-point peer
  std::uint32_t receivedBytes = 0;
  std::uint32_t sentBytes = 0;
  std::vector<std::uint8_t> linkAddress{};
};

inline constexpr int kFamilyIPv4 = AF_INET;
inline constexpr int kFamilyIPv6 = AF_INET6;
inline constexpr int kFamilyLink = 18;

// The IPv4 address of the last entry named exactly `interfaceName`; "N/A"
// when there is none.
std::string lastIPv4Address(const std::vector<InterfaceEntry>& entries,
                            std::string_view interfaceName);

// The first IPv4 address of `interfaceName` that is not a loopback address.
std::optional<std::string> firstNonLoopbackIPv4(const std::vector<InterfaceEntry>& entries,
                                                std::string_view interfaceName);

// The six-byte link-level address of the first link-level entry named
// exactly `interfaceName`; nothing when there is none.
std::optional<std::array<std::uint8_t, 6>> linkAddressOf(const std::vector<InterfaceEntry>& entries,
                                                         std::string_view interfaceName);

// The kernel's interface-list answer for one interface: a 112-byte interface
// message header, then the link-level socket address, whose name length is its
// byte 5 and whose address bytes follow its 8-byte head and the name. Nothing
// when the data is too short to hold six address bytes.
inline constexpr std::size_t kInterfaceMessageHeaderSize = 112;
std::optional<std::array<std::uint8_t, 6>> linkAddressFromInterfaceMessage(
    std::span<const std::uint8_t> data);

// An IO registry property's bytes as ASCII split at every NUL (a trailing NUL
// leaves an empty last piece); nothing for empty data.
std::optional<std::vector<std::string>> splitRegistryData(std::span<const std::uint8_t> data);

// "<name>.local"
std::string localHostName(std::string_view hostName);

// Dotted text of an IPv4 address given in network byte order.
std::string dottedAddress(std::uint32_t networkOrderAddress);
// The address of a dotted IPv4 text in network byte order; nothing for an
// empty text or one that is not exactly four numbers 0-255.
std::optional<std::uint32_t> parseDottedAddress(std::string_view text);
// "<dotted>:<port>", the port in host order.
std::string addressAndPort(std::uint32_t networkOrderAddress, std::uint16_t hostOrderPort);

// What the cellular link's open event writes about the interfaces: one line
// per IPv6 entry, then the first IPv4 entry not named "lo0..." with its netmask
// and destination where it has them; nothing after that entry.
std::string interfaceListingText(const std::vector<InterfaceEntry>& entries);

}  // namespace kg::devinfo

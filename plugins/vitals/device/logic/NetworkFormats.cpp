#include "NetworkFormats.h"

#include <Foundation/NSLog.h>

#include <charconv>

namespace kg::devinfo {

std::string lastIPv4Address(const std::vector<InterfaceEntry>& entries,
                            std::string_view interfaceName) {
  std::string address = "N/A";
  for (const auto& entry : entries) {
    if (entry.family == kFamilyIPv4 && entry.name == interfaceName) address = entry.address;
  }
  return address;
}

std::optional<std::string> firstNonLoopbackIPv4(const std::vector<InterfaceEntry>& entries,
                                                std::string_view interfaceName) {
  for (const auto& entry : entries) {
    if (entry.family != kFamilyIPv4 || entry.name != interfaceName) continue;
    if (!entry.address.starts_with("127.")) return entry.address;
  }
  return {};
}

std::optional<std::array<std::uint8_t, 6>> linkAddressOf(const std::vector<InterfaceEntry>& entries,
                                                         std::string_view interfaceName) {
  for (const auto& entry : entries) {
    if (entry.family != kFamilyLink || entry.name != interfaceName) continue;
    if (entry.linkAddress.size() < 6) return {};
    std::array<std::uint8_t, 6> bytes;
    std::copy_n(entry.linkAddress.begin(), 6, bytes.begin());
    return bytes;
  }
  return {};
}

std::optional<std::array<std::uint8_t, 6>> linkAddressFromInterfaceMessage(
    std::span<const std::uint8_t> data) {
  constexpr std::size_t kNameLengthOffset = 5;
  constexpr std::size_t kLinkAddressHead = 8;
  if (data.size() <= kInterfaceMessageHeaderSize + kNameLengthOffset) return {};
  const auto link = data.subspan(kInterfaceMessageHeaderSize);
  const std::size_t start = kLinkAddressHead + link[kNameLengthOffset];
  if (link.size() < start + 6) return {};
  std::array<std::uint8_t, 6> bytes;
  std::copy_n(link.begin() + start, 6, bytes.begin());
  return bytes;
}

std::optional<std::vector<std::string>> splitRegistryData(std::span<const std::uint8_t> data) {
  if (data.empty()) return {};
  std::vector<std::string> pieces(1);
  for (std::uint8_t byte : data) {
    if (byte == 0) {
      pieces.emplace_back();
    } else {
      pieces.back().push_back(static_cast<char>(byte));
    }
  }
  return pieces;
}

std::string localHostName(std::string_view hostName) {
  return NSStringWithFormat("%s.local", hostName);
}

std::string dottedAddress(std::uint32_t networkOrderAddress) {
  const auto* b = reinterpret_cast<const std::uint8_t*>(&networkOrderAddress);
  return NSStringWithFormat("%d.%d.%d.%d", b[0], b[1], b[2], b[3]);
}

std::optional<std::uint32_t> parseDottedAddress(std::string_view text) {
  std::uint32_t address = 0;
  auto* bytes = reinterpret_cast<std::uint8_t*>(&address);
  const char* p = text.data();
  const char* end = text.data() + text.size();
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      if (p == end || *p != '.') return {};
      ++p;
    }
    if (p == end || *p < '0' || *p > '9') return {};
    unsigned value = 0;
    auto [next, error] = std::from_chars(p, end, value);
    if (error != std::errc() || value > 255 || next - p > 3) return {};
    bytes[i] = static_cast<std::uint8_t>(value);
    p = next;
  }
  if (p != end) return {};
  return address;
}

std::string addressAndPort(std::uint32_t networkOrderAddress, std::uint16_t hostOrderPort) {
  return NSStringWithFormat("%@:%d", dottedAddress(networkOrderAddress), hostOrderPort);
}

std::string interfaceListingText(const std::vector<InterfaceEntry>& entries) {
  std::string text;
  for (const auto& entry : entries) {
    if (entry.family == kFamilyIPv6) {
      text += NSStringWithFormat("ipv6 interface name %s, source IP addr %s \n\n", entry.name,
                                 entry.address);
    } else if (entry.family == kFamilyIPv4 && !entry.name.starts_with("lo0")) {
      text += NSStringWithFormat("ipv4 interface name %s, source IP addr %s ", entry.name,
                                 entry.address);
      if (entry.netmask) text += NSStringWithFormat("netmask IP addr %s ", *entry.netmask);
      if (entry.destination) {
        text += NSStringWithFormat("dest/broadcast IP addr %s.\n\n", *entry.destination);
      }
      break;
    }
  }
  return text;
}

}  // namespace kg::devinfo

#pragma once
// What the reachability flags and the host's addresses mean.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace kg::devinfo {

inline constexpr std::uint32_t kReachabilityReachable = 1u << 1;
inline constexpr std::uint32_t kReachabilityConnectionRequired = 1u << 2;
inline constexpr std::uint32_t kReachabilityIsWWAN = 1u << 18;

inline constexpr const char* kWiFiRequiredAlert =
    "This application requires WiFi. Please enable WiFi in Settings and run this application "
    "again.";
inline constexpr double kWiFiAlertDelay = 0.5;

// Reachable and no connection required.
bool networkAvailableFromFlags(std::uint32_t flags);
// Available, and over the cellular network.
bool activeWWANFromFlags(std::uint32_t flags);
// Yes when the host has other than exactly one address; with one, yes unless
// the local address is "127.0.0.1".
bool networkAvailableByHost(std::size_t hostAddressCount,
                            const std::optional<std::string>& localAddress);

}  // namespace kg::devinfo

#pragma once
// Display texts of the device figures, from values the caller has read.
#include <KGPropertyList/Plist.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kg::devinfo {

inline constexpr const char* kNotAvailable = "N/A";
inline constexpr const char* kVMStatsUnavailable = "error: vm stats unavailable.";
inline constexpr const char* kUptimeError = "error";

// Available bytes (block size × available blocks) in KB, MB or GB with two
// decimals; each step divides only above 1024, so 2^20 bytes stay
// "1024.00 KB" and 1024 bytes or fewer are shown undivided as KB.
std::string availableDiskSpaceText(std::uint32_t blockSize, std::uint64_t availableBlocks);
// "<var> on /var, <root> on /".
std::string freeSpaceText(std::string_view varText, std::string_view rootText);

// Free plus inactive pages in whole mebibytes, truncated.
std::int64_t freeMemoryMebibytes(std::uint64_t freePages, std::uint64_t inactivePages,
                                 std::uint64_t pageSize);

// "<h>h <m>min ago" for the seconds since boot; "error" without a boot time.
std::string uptimeText(std::optional<std::int64_t> bootSeconds, std::int64_t nowSeconds);

// "<version> (<build>)"; a missing part reads "(null)".
std::string firmwareText(const std::optional<std::string>& systemVersion,
                         const std::optional<std::string>& buildVersion);

// "None" for models without a carrier ("iPad", "iPod touch"); otherwise the
// carrier's name, or "Unknown" when there is none.
std::string carrierText(std::string_view modelName, const std::optional<std::string>& carrierName);

// The joined network's name; "N/A" when en0 has no address or no network is named.
std::string wifiInfoText(std::string_view en0Address,
                         const std::optional<std::string>& networkName);

// Six bytes as "%02X:%02X:%02X:%02X:%02X:%02X".
std::string macAddressText(std::span<const std::uint8_t, 6> bytes);

// Thousands separated by commas: 1200000 gives "1,200,000"; numbers below
// 1000, negative ones included, are written plainly.
std::string commasForNumber(std::int64_t number);

// A stored location text: the value of `key` in the Vitals settings
// dictionary written as "%@", or `fallback` when the key is absent.
std::string storedText(const plist::Dictionary& settings, std::string_view key,
                       std::string_view fallback);

}  // namespace kg::devinfo

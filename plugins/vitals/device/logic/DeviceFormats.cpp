#include "DeviceFormats.h"

#include <Foundation/NSLog.h>

namespace kg::devinfo {

std::string availableDiskSpaceText(std::uint32_t blockSize, std::uint64_t availableBlocks) {
  float value = static_cast<float>(static_cast<std::uint64_t>(blockSize) * availableBlocks);
  const char* unit = " KB";
  if (value > 1024) value /= 1024;
  if (value > 1024) {
    value /= 1024;
    unit = " MB";
    if (value > 1024) {
      value /= 1024;
      unit = " GB";
    }
  }
  return NSStringWithFormat("%.2f%s", value, unit);
}

std::string freeSpaceText(std::string_view varText, std::string_view rootText) {
  return NSStringWithFormat("%@ on /var, %@ on /", varText, rootText);
}

std::int64_t freeMemoryMebibytes(std::uint64_t freePages, std::uint64_t inactivePages,
                                 std::uint64_t pageSize) {
  return static_cast<std::int64_t>(((freePages + inactivePages) * pageSize) >> 20);
}

std::string uptimeText(std::optional<std::int64_t> bootSeconds, std::int64_t nowSeconds) {
  if (!bootSeconds) return kUptimeError;
  const std::int64_t seconds = nowSeconds - *bootSeconds;
  const std::int64_t hours = seconds / 3600;
  const std::int64_t minutes = seconds / 60 - hours * 60;
  return NSStringWithFormat("%dh %dmin ago", hours, minutes);
}

std::string firmwareText(const std::optional<std::string>& systemVersion,
                         const std::optional<std::string>& buildVersion) {
  return NSStringWithFormat("%@ (%@)", systemVersion, buildVersion);
}

std::string carrierText(std::string_view modelName, const std::optional<std::string>& carrierName) {
  if (modelName == "iPad" || modelName == "iPod touch") return "None";
  if (!carrierName || carrierName->empty()) return "Unknown";
  return *carrierName;
}

std::string wifiInfoText(std::string_view en0Address,
                         const std::optional<std::string>& networkName) {
  if (en0Address == kNotAvailable || !networkName || networkName->empty()) return kNotAvailable;
  return *networkName;
}

std::string macAddressText(std::span<const std::uint8_t, 6> b) {
  return NSStringWithFormat("%02X:%02X:%02X:%02X:%02X:%02X", b[0], b[1], b[2], b[3], b[4], b[5]);
}

std::string commasForNumber(std::int64_t number) {
  if (number < 1000) return NSStringWithFormat("%d", number);
  return commasForNumber(number / 1000) + NSStringWithFormat(",%03d", number % 1000);
}

std::string storedText(const plist::Dictionary& settings, std::string_view key,
                       std::string_view fallback) {
  auto found = settings.find(key);
  if (found == settings.end()) return std::string(fallback);
  return NSStringWithFormat("%@", found->second);
}

}  // namespace kg::devinfo

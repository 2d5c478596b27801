#pragma once
// The device library's plain functions: each asks the platform afresh and
// answers a text ready to be shown, or its documented fallback.
#include <cstdint>
#include <optional>
#include <string>

namespace kg::devinfo {

std::string getPlatform();
std::string deviceInfo();
bool hasCellular();
bool isiPhone4();
// Mebibytes of free and inactive memory; -1, logged, when unavailable.
std::int64_t getFreeMem();
std::string getFreeSpace();
std::optional<std::uint64_t> getDiskSize();
std::string getUptime();
std::string firmwareInfo();
std::string getCarrier();
std::string ipForInterface(const std::string& interfaceName);
std::string getWifiInfo();
std::string getDataIP();
std::string getLocation();
std::string getLocationSpeed();
std::string getLocationAltitude();
std::string getLocationTimestamp();

}  // namespace kg::devinfo

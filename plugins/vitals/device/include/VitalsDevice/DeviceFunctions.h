#pragma once
// The device library's plain functions: each asks the platform afresh and
// answers a text ready to be shown, or its documented fallback.
#include <KGPropertyList/Plist.h>
#include <VitalsDevice/InterfaceList.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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
// The kernel's boot time in whole seconds since 1970; nothing when unreadable.
std::optional<std::int64_t> getBootTime();
std::string firmwareInfo();
std::string getCarrier();
std::string ipForInterface(const std::string& interfaceName);
std::string getWifiInfo();
std::string getDataIP();
std::string getLocation();
std::string getLocationSpeed();
std::string getLocationAltitude();
std::string getLocationTimestamp();

// The same figures from an interface list read once (readInterfaceList),
// for a caller that shows several of them: nothing stands for a list that
// could not be read.
using InterfaceList = std::optional<std::vector<InterfaceEntry>>;
std::string ipForInterface(const InterfaceList& interfaces, const std::string& interfaceName);
std::string getWifiInfo(const InterfaceList& interfaces);
// "en0"'s link-level address as `macaddress` writes it; nothing, with the
// line of a missing interface on standard output, when the list has none.
std::optional<std::string> macaddress(const InterfaceList& interfaces);

// The stored location texts from a Vitals settings dictionary read once.
std::string getLocation(const plist::Dictionary& settings);
std::string getLocationSpeed(const plist::Dictionary& settings);
std::string getLocationAltitude(const plist::Dictionary& settings);
std::string getLocationTimestamp(const plist::Dictionary& settings);

}  // namespace kg::devinfo

#pragma once
// The simulated device's profile: what kind of device it is. Stored as a property list at
// kProfilePath inside the device root when the device is made; every query of model, screen or
// hardware answers from it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kg::device {

inline constexpr const char* kProfilePath = "/private/var/db/kgsim/profile.plist";

struct Profile {
  std::string modelIdentifier = "iPhone3,1";  // hw.machine
  std::string board = "N90AP";
  std::string modelName = "iPhone";  // UIDevice model: "iPhone", "iPod touch", "iPad"
  std::string systemName = "iPhone OS";
  std::string systemVersion = "5.0.1";
  std::string buildVersion = "9A405";
  int idiom = 0;  // 0 phone, 1 pad
  double screenWidth = 320, screenHeight = 480, screenScale = 2;
  std::string uniqueIdentifier;
  std::string serialNumber;
  std::string imei;
  std::int64_t cpuFrequency = 1000000000, busFrequency = 100000000;
  std::int64_t physicalMemory = 512LL << 20, userMemory = 400LL << 20;
  bool hasTorch = true;
  bool hasCellular = true;
  std::string wifiNetworkName = "Kestrel Home";
  // Seconds a radio takes to finish a change once its setter has started it.
  double wifiDelay = 1.0;
  double cellularDataDelay = 0.5;
  double bluetoothDelay = 0.5;
  double locationServicesDelay = 0.2;
  double airplaneModeDelay = 0.5;
};

// The preset for a model identifier ("iPhone3,1", "iPhone4,1", "iPod4,1",
// "iPod1,1", "iPad2,1", "iPad2,2", ...), or nothing for an unknown one.
std::optional<Profile> presetProfile(const std::string& modelIdentifier);
std::vector<std::string> presetModelIdentifiers();
// The profile of the current device root; the default iPhone3,1 preset when
// the device has no profile file.
Profile currentProfile();
// Writes the profile file of the current device root.
bool writeProfile(const Profile& profile);

}  // namespace kg::device

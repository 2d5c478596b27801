#include <Foundation/NSFileManager.h>
#include <KGDevice/Profile.h>
#include <KGFoundation/PlistFile.h>

#include <functional>

#include "DictionaryFields.h"

namespace kg::device {
namespace {

using detail::take;

// Identifiers that stay the same for a model, so that a device made twice
// answers alike.
std::string hexDigest(const std::string& seed, size_t length) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  std::uint64_t h = std::hash<std::string>{}(seed) | 1;
  while (out.size() < length) {
    h ^= h << 13;
    h ^= h >> 7;
    h ^= h << 17;
    out += digits[h & 15];
  }
  return out;
}

std::string decimalDigest(const std::string& seed, size_t length) {
  std::string hex = hexDigest(seed + "#", length);
  for (char& c : hex) c = static_cast<char>('0' + (c % 10));
  return hex;
}

Profile withIdentifiers(Profile p) {
  p.uniqueIdentifier = hexDigest("udid:" + p.modelIdentifier, 40);
  std::string serial = hexDigest("serial:" + p.modelIdentifier, 11);
  for (char& c : serial) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  p.serialNumber = serial;
  p.imei = p.hasCellular ? decimalDigest("imei:" + p.modelIdentifier, 15) : "";
  return p;
}

Profile iPhone(std::string model, std::string board, std::int64_t cpu) {
  Profile p;
  p.modelIdentifier = std::move(model);
  p.board = std::move(board);
  p.cpuFrequency = cpu;
  return p;
}

Profile iPod(std::string model, std::string board, double scale, std::int64_t cpu,
             std::int64_t memory) {
  Profile p;
  p.modelIdentifier = std::move(model);
  p.board = std::move(board);
  p.modelName = "iPod touch";
  p.screenScale = scale;
  p.cpuFrequency = cpu;
  p.physicalMemory = memory;
  p.userMemory = memory * 3 / 4;
  p.hasTorch = false;
  p.hasCellular = false;
  return p;
}

Profile iPad(std::string model, std::string board, bool cellular) {
  Profile p;
  p.modelIdentifier = std::move(model);
  p.board = std::move(board);
  p.modelName = "iPad";
  p.idiom = 1;
  p.screenWidth = 768;
  p.screenHeight = 1024;
  p.screenScale = 1;
  p.hasTorch = false;
  p.hasCellular = cellular;
  return p;
}

std::vector<Profile> presets() {
  return {
      iPhone("iPhone3,1", "N90AP", 1000000000),
      iPhone("iPhone4,1", "N94AP", 800000000),
      iPod("iPod4,1", "N81AP", 2, 800000000, 256LL << 20),
      iPod("iPod1,1", "N45AP", 1, 412000000, 128LL << 20),
      iPad("iPad2,1", "K93AP", false),
      iPad("iPad2,2", "K94AP", true),
  };
}

plist::Dictionary toDict(const Profile& p) {
  return {
      {"ModelIdentifier", p.modelIdentifier},
      {"Board", p.board},
      {"ModelName", p.modelName},
      {"SystemName", p.systemName},
      {"SystemVersion", p.systemVersion},
      {"BuildVersion", p.buildVersion},
      {"Idiom", p.idiom},
      {"ScreenWidth", p.screenWidth},
      {"ScreenHeight", p.screenHeight},
      {"ScreenScale", p.screenScale},
      {"UniqueIdentifier", p.uniqueIdentifier},
      {"SerialNumber", p.serialNumber},
      {"IMEI", p.imei},
      {"CPUFrequency", p.cpuFrequency},
      {"BusFrequency", p.busFrequency},
      {"PhysicalMemory", p.physicalMemory},
      {"UserMemory", p.userMemory},
      {"HasTorch", p.hasTorch},
      {"HasCellular", p.hasCellular},
      {"WiFiNetworkName", p.wifiNetworkName},
      {"WiFiDelay", p.wifiDelay},
      {"CellularDataDelay", p.cellularDataDelay},
      {"BluetoothDelay", p.bluetoothDelay},
      {"LocationServicesDelay", p.locationServicesDelay},
      {"AirplaneModeDelay", p.airplaneModeDelay},
  };
}

// Keys missing from the file keep the values of the model's preset.
Profile fromDict(const plist::Dictionary& d) {
  std::string model;
  take(d, "ModelIdentifier", model);
  Profile p = presetProfile(model).value_or(Profile{});
  take(d, "ModelIdentifier", p.modelIdentifier);
  take(d, "Board", p.board);
  take(d, "ModelName", p.modelName);
  take(d, "SystemName", p.systemName);
  take(d, "SystemVersion", p.systemVersion);
  take(d, "BuildVersion", p.buildVersion);
  take(d, "Idiom", p.idiom);
  take(d, "ScreenWidth", p.screenWidth);
  take(d, "ScreenHeight", p.screenHeight);
  take(d, "ScreenScale", p.screenScale);
  take(d, "UniqueIdentifier", p.uniqueIdentifier);
  take(d, "SerialNumber", p.serialNumber);
  take(d, "IMEI", p.imei);
  take(d, "CPUFrequency", p.cpuFrequency);
  take(d, "BusFrequency", p.busFrequency);
  take(d, "PhysicalMemory", p.physicalMemory);
  take(d, "UserMemory", p.userMemory);
  take(d, "HasTorch", p.hasTorch);
  take(d, "HasCellular", p.hasCellular);
  take(d, "WiFiNetworkName", p.wifiNetworkName);
  take(d, "WiFiDelay", p.wifiDelay);
  take(d, "CellularDataDelay", p.cellularDataDelay);
  take(d, "BluetoothDelay", p.bluetoothDelay);
  take(d, "LocationServicesDelay", p.locationServicesDelay);
  take(d, "AirplaneModeDelay", p.airplaneModeDelay);
  return p;
}

}  // namespace

std::optional<Profile> presetProfile(const std::string& modelIdentifier) {
  for (auto& p : presets()) {
    if (p.modelIdentifier == modelIdentifier) return withIdentifiers(std::move(p));
  }
  return std::nullopt;
}

std::vector<std::string> presetModelIdentifiers() {
  std::vector<std::string> ids;
  for (const auto& p : presets()) ids.push_back(p.modelIdentifier);
  return ids;
}

Profile currentProfile() {
  plist::Dictionary d = plist::readDictionary(kProfilePath);
  return d.empty() ? *presetProfile("iPhone3,1") : fromDict(d);
}

bool writeProfile(const Profile& profile) {
  NSFileManager::defaultManager().createDirectoryAtPath("/private/var/db/kgsim", true, nullptr);
  return plist::writeFile(kProfilePath, plist::Value(toDict(profile)));
}

}  // namespace kg::device

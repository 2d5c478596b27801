#include <Foundation/NSFileManager.h>
#include <KGDevice/Profile.h>
#include <KGDeviceFiles/DevicePath.h>
#include <KGDeviceFiles/OneLook.h>
#include <KGDeviceFiles/PlistFile.h>
#include <sys/stat.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "FieldTable.h"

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
  std::string mac = hexDigest("mac:" + p.modelIdentifier, 12);
  p.wifiAddress.clear();
  for (size_t i = 0; i < mac.size(); i += 2) {
    if (i) p.wifiAddress += ':';
    p.wifiAddress += mac.substr(i, 2);
  }
  p.wifiAddress[1] = '0';  // a unicast, globally administered address
  if (!p.hasCellular) {
    p.carrierName.clear();
    p.mobileCountryCode.clear();
    p.mobileNetworkCode.clear();
    p.isoCountryCode.clear();
  }
  return p;
}

// The capability table of a model, from what kind of device it is.
plist::Dictionary capabilitiesFor(const Profile& p, const std::string& marketingName, bool armv7,
                                  bool gyroscope, bool hidpi) {
  bool phone = p.modelName == "iPhone";
  bool pad = p.idiom == 1;
  plist::Dictionary c{
      {"marketing-name", marketingName},
      {"armv6", true},
      {"armv7", armv7},
      {"accelerometer", true},
      {"accessibility", armv7},
      {"auto-focus-camera", p.hasCamera && (phone || armv7)},
      {"bluetooth", true},
      {"still-camera", p.hasCamera},
      {"camera-flash", p.hasTorch},
      {"cellular-data", p.hasCellular},
      {"contains-cellular-radio", p.hasCellular},
      {"data-plan", p.hasCellular && pad},
      {"encode-aac", armv7},
      {"front-facing-camera", p.hasFrontCamera},
      {"gps", p.hasCellular},
      {"gas-gauge-battery", true},
      {"gyroscope", gyroscope},
      {"h264-encoder", armv7},
      {"hidpi", hidpi},
      {"international-settings", true},
      {"location-services", true},
      {"magnetometer", phone || pad},
      {"microphone", phone || pad || armv7},
      {"mms", phone},
      {"multitasking", armv7},
      {"opengles-1", true},
      {"opengles-2", armv7},
      {"peer-peer", armv7},
      {"proximity-sensor", phone},
      {"ringer-switch", phone || pad},
      {"sms", phone},
      {"telephony", phone},
      {"video-camera", p.hasCamera && armv7},
      {"voice-control", armv7 && !pad},
      {"volume-buttons", true},
      {"wifi", true},
      {"youtube", true},
      {"youtubePlugin", true},
      {"apple-internal-install", false},
      {"delay-sleep-for-headset-click", false},
      {"fcc-logos-via-software", false},
      {"application-display-identifiers", true},
      {"displayport", armv7 && pad},
      {"encrypted-data-partition", armv7},
      {"green-tea", false},
      {"all-features", false},
      {"hide-non-default-apps", false},
      {"io-surface-backed-images", armv7},
      {"launch-applications-while-animating", armv7},
      {"load-thumbnails-while-scrolling", armv7},
      {"nike-ipod", !pad},
      {"not-green-tea", true},
      {"piezo-clicker", false},
      {"stand-alone-contacts", !phone},
      {"sensitive-ui", false},
      {"tv-out-crossfade", armv7},
      {"tv-out-settings", true},
      {"unified-ipod", true},
      {"voip", armv7},
      {"venice", armv7 && p.hasFrontCamera},
      {"wildcat", false},
  };
  c["720p"] = armv7 && p.hasCamera && (phone || pad);
  return c;
}

Profile iPhone(std::string model, std::string board, std::int64_t cpu, std::string marketingName) {
  Profile p;
  p.modelIdentifier = std::move(model);
  p.board = std::move(board);
  p.cpuFrequency = cpu;
  p.hasFrontCamera = true;
  p.capabilities = capabilitiesFor(p, marketingName, true, true, true);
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
  p.hostName = "iPod";
  bool newer = scale > 1;
  p.hasCamera = newer;
  p.hasFrontCamera = newer;
  p.capabilities =
      capabilitiesFor(p, newer ? "iPod touch" : "iPod touch (1st generation)", newer, newer, newer);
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
  p.hostName = "iPad";
  p.hasFrontCamera = true;
  p.capabilities =
      capabilitiesFor(p, cellular ? "iPad 2 (GSM)" : "iPad 2 (WiFi)", true, true, false);
  return p;
}

// Each model's preset, made only when it is asked for.
struct Preset {
  const char* modelIdentifier;
  Profile (*make)(std::string modelIdentifier);
};

constexpr Preset kPresets[] = {
    {"iPhone3,1",
     [](std::string id) { return iPhone(std::move(id), "N90AP", 1000000000, "iPhone 4"); }},
    {"iPhone4,1",
     [](std::string id) { return iPhone(std::move(id), "N94AP", 800000000, "iPhone 4S"); }},
    {"iPod4,1",
     [](std::string id) { return iPod(std::move(id), "N81AP", 2, 800000000, 256LL << 20); }},
    {"iPod1,1",
     [](std::string id) { return iPod(std::move(id), "N45AP", 1, 412000000, 128LL << 20); }},
    {"iPad2,1", [](std::string id) { return iPad(std::move(id), "K93AP", false); }},
    {"iPad2,2", [](std::string id) { return iPad(std::move(id), "K94AP", true); }},
};

using Shown = ProfileShown;

constexpr auto kProfileFields = std::to_array<ProfileField>({
    {"ModelIdentifier", &Profile::modelIdentifier, Shown::Profile, "modelIdentifier"},
    {"Board", &Profile::board, Shown::Profile, "board"},
    {"ModelName", &Profile::modelName, Shown::Profile, "modelName"},
    {"SystemName", &Profile::systemName, Shown::Profile, "systemName"},
    {"SystemVersion", &Profile::systemVersion, Shown::Profile, "systemVersion"},
    {"BuildVersion", &Profile::buildVersion, Shown::Profile, "buildVersion"},
    {"Idiom", &Profile::idiom, Shown::Profile, "idiom"},
    {"ScreenWidth", &Profile::screenWidth, Shown::Profile, "screenWidth"},
    {"ScreenHeight", &Profile::screenHeight, Shown::Profile, "screenHeight"},
    {"ScreenScale", &Profile::screenScale, Shown::Profile, "screenScale"},
    {"UniqueIdentifier", &Profile::uniqueIdentifier, Shown::Profile, "uniqueIdentifier"},
    {"SerialNumber", &Profile::serialNumber, Shown::Profile, "serialNumber"},
    {"IMEI", &Profile::imei, Shown::Profile, "imei"},
    {"HasTorch", &Profile::hasTorch, Shown::Profile, "hasTorch"},
    {"HasCellular", &Profile::hasCellular, Shown::Profile, "hasCellular"},
    {"CanSendMail", &Profile::canSendMail, Shown::Profile, "canSendMail"},
    {"WiFiNetworkName", &Profile::wifiNetworkName, Shown::Profile, "wifiNetworkName"},
    {"HostName", &Profile::hostName, Shown::Identity, "hostName"},
    {"WiFiAddress", &Profile::wifiAddress, Shown::Identity, "wifiAddress"},
    {"BacklightLevel", &Profile::backlightLevel, Shown::Identity, "backlightLevel"},
    {"CarrierName", &Profile::carrierName, Shown::Identity, "carrierName"},
    {"MobileCountryCode", &Profile::mobileCountryCode, Shown::Identity, "mobileCountryCode"},
    {"MobileNetworkCode", &Profile::mobileNetworkCode, Shown::Identity, "mobileNetworkCode"},
    {"ISOCountryCode", &Profile::isoCountryCode},
    {"CPUFrequency", &Profile::cpuFrequency, Shown::Identity, "cpuFrequency"},
    {"BusFrequency", &Profile::busFrequency, Shown::Identity, "busFrequency"},
    {"PhysicalMemory", &Profile::physicalMemory, Shown::Identity, "physicalMemory"},
    {"UserMemory", &Profile::userMemory, Shown::Identity, "userMemory"},
    {"HasCamera", &Profile::hasCamera, Shown::Identity, "hasCamera"},
    {"HasFrontCamera", &Profile::hasFrontCamera, Shown::Identity, "hasFrontCamera"},
    {"Capabilities", &Profile::capabilities, Shown::Identity, "capabilities"},
    {"WiFiDelay", &Profile::wifiDelay},
    {"CellularDataDelay", &Profile::cellularDataDelay},
    {"BluetoothDelay", &Profile::bluetoothDelay},
    {"LocationServicesDelay", &Profile::locationServicesDelay},
    {"AirplaneModeDelay", &Profile::airplaneModeDelay},
    {"DefaultLatitude", &Profile::defaultLatitude},
    {"DefaultLongitude", &Profile::defaultLongitude},
    {"DefaultAltitude", &Profile::defaultAltitude},
    {"DefaultSpeed", &Profile::defaultSpeed},
    {"LocationAccuracy", &Profile::locationAccuracy},
    {"WiFiInterface", &Profile::wifiInterface},
    {"CellularInterface", &Profile::cellularInterface},
});

// The text form's own order, which joins some fields on one line.
constexpr auto kHeadingLines = std::to_array<ProfileLine>({
    {"Model", "{modelIdentifier} ({modelName}, {board})"},
    {"System", "{systemName} {systemVersion} ({buildVersion})"},
    {"Screen", "{screenWidth} x {screenHeight} @{screenScale}x"},
});

constexpr auto kIdentityLines = std::to_array<ProfileLine>({
    {"Host name", "{hostName}"},
    {"WiFi address", "{wifiAddress}"},
    {"Serial number", "{serialNumber}"},
    {"IMEI", "{imei}", "imei", "none"},
    {"Carrier", "{carrierName} ({mobileCountryCode} {mobileNetworkCode})", "carrierName", "none"},
    {"Marketing name", "{capabilities.marketing-name}", "capabilities.marketing-name", "unknown"},
    {"Backlight level", "{backlightLevel}"},
});

plist::Dictionary toDict(const Profile& p) {
  return detail::fieldsToDictionary(p, profileFields(),
                                    [](const auto& v) { return plist::Value(v); });
}

// Keys missing from the file keep the values of the model's preset.
Profile fromDict(const plist::Dictionary& d) {
  std::string model;
  take(d, "ModelIdentifier", model);
  Profile p = presetProfile(model).value_or(Profile{});
  detail::fieldsFromDictionary(d, profileFields(), p,
                               [](const plist::Value& v, auto& out) { take(v, out); });
  return p;
}

}  // namespace

std::span<const ProfileField> profileFields() {
  return kProfileFields;
}

std::span<const ProfileLine> profileHeadingLines() {
  return kHeadingLines;
}

std::span<const ProfileLine> profileIdentityLines() {
  return kIdentityLines;
}

std::optional<Profile> presetProfile(const std::string& modelIdentifier) {
  for (const auto& preset : kPresets) {
    if (preset.modelIdentifier == modelIdentifier) {
      return withIdentifiers(preset.make(modelIdentifier));
    }
  }
  return std::nullopt;
}

std::vector<std::string> presetModelIdentifiers() {
  std::vector<std::string> ids;
  for (const auto& preset : kPresets) ids.push_back(preset.modelIdentifier);
  return ids;
}

namespace {
std::mutex cacheMutex;
// By device root. A forgotten profile is kept aside, not freed, so that a
// reference handed out before stays good.
std::map<std::string, std::unique_ptr<const Profile>> cache;
std::vector<std::unique_ptr<const Profile>> forgotten;

std::string deviceKey() {
  return kg::files::rootKey(kg::files::root());
}

const Profile& keptProfile() {
  std::string root = deviceKey();
  {
    std::lock_guard lock(cacheMutex);
    if (auto it = cache.find(root); it != cache.end()) return *it->second;
  }
  plist::Dictionary d = plist::readDictionary(kProfilePath);
  auto p = std::make_unique<const Profile>(d.empty() ? *presetProfile("iPhone3,1") : fromDict(d));
  std::lock_guard lock(cacheMutex);
  return *cache.emplace(root, std::move(p)).first->second;
}

}  // namespace

// Every picture asks for the screen's scale; within one look the profile
// found first stands, as the files do.
const Profile& currentProfile() {
  thread_local struct {
    std::uint64_t look = 0;
    std::string root;
    const Profile* profile = nullptr;
  } looked;
  const auto look = OneLook::current();
  if (look != 0 && looked.look == look && looked.root == kg::files::root().native()) {
    return *looked.profile;
  }
  const Profile& profile = keptProfile();
  if (look != 0) looked = {look, kg::files::root().native(), &profile};
  return profile;
}

void forgetProfile() {
  OneLook::noteChange();
  std::lock_guard lock(cacheMutex);
  if (auto it = cache.find(deviceKey()); it != cache.end()) {
    forgotten.push_back(std::move(it->second));
    cache.erase(it);
  }
}

bool writeProfile(const Profile& profile) {
  NSFileManager::defaultManager().createDirectoryAtPath("/private/var/db/kgsim", true, nullptr);
  forgetProfile();
  return plist::writeFile(kProfilePath, plist::Value(toDict(profile)));
}

}  // namespace kg::device

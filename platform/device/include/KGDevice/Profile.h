#pragma once
// The simulated device's profile: what kind of device it is. Stored as a property list at
// kProfilePath inside the device root when the device is made; every query of model, screen,
// hardware or identity answers from it. A process reads it once (per device root).
#include <KGPropertyList/Plist.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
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
  std::string hostName = "iPhone";  // gethostname; "%s.local" is the device's local name
  std::string wifiAddress;          // link-level address of "en0", "aa:bb:cc:dd:ee:ff"
  int backlightLevel = 180;         // IO registry "backlight-level"
  bool hasCamera = true;
  bool hasFrontCamera = false;
  // Whether a mail account is set up, so that programs may compose mail.
  bool canSendMail = true;
  // The SIM's carrier; empty on models without cellular.
  std::string carrierName = "Kestrel Mobile";
  std::string mobileCountryCode = "310";
  std::string mobileNetworkCode = "410";
  std::string isoCountryCode = "us";
  // The model's capability table (GraphicsServices): key to boolean or text,
  // "marketing-name" among them.
  plist::Dictionary capabilities;
  // The fix the device reports until `kgsim location` sets another.
  double defaultLatitude = 37.33182, defaultLongitude = -122.03118;
  double defaultAltitude = 12.5, defaultSpeed = 0;
  double locationAccuracy = 5;
  // The host interfaces behind the phone's: "en0" (empty: the interface of
  // the default route, else loopback) and "pdp_ip0" (only while cellular
  // data is on).
  std::string wifiInterface;
  std::string cellularInterface = "lo";
  // Seconds a radio takes to finish a change once its setter has started it.
  double wifiDelay = 1.0;
  double cellularDataDelay = 0.5;
  double bluetoothDelay = 0.5;
  double locationServicesDelay = 0.2;
  double airplaneModeDelay = 0.5;
};

// Where `kgsim state` shows a profile field: not at all, or as a member of
// its "profile" or its "identity" object.
enum class ProfileShown { Never, Profile, Identity };

// The profile's fields, one row each: the key the profile file stores and
// how `kgsim state --json` shows it. A new field is a member of Profile and
// a row.
struct ProfileField {
  const char* storedKey;
  std::variant<bool Profile::*, int Profile::*, std::int64_t Profile::*, double Profile::*,
               std::string Profile::*, plist::Dictionary Profile::*>
      member;
  ProfileShown shown = ProfileShown::Never;
  const char* jsonKey = nullptr;
};

// In the order `kgsim state --json` shows them.
std::span<const ProfileField> profileFields();

// A line of `kgsim state`'s text about the profile: "LABEL: TEXT", where
// TEXT names fields by their JSON key in braces ("{board}"), and a key of a
// dictionary field after a dot ("{capabilities.marketing-name}"). When the
// field `unless` names has no text (an empty text field, a key missing from
// a dictionary), the line shows `otherwise` instead.
struct ProfileLine {
  const char* label;
  const char* text;
  const char* unless = nullptr;
  const char* otherwise = nullptr;
};

// The lines before the state's, then those after it.
std::span<const ProfileLine> profileHeadingLines();
std::span<const ProfileLine> profileIdentityLines();

// The preset for a model identifier ("iPhone3,1", "iPhone4,1", "iPod4,1",
// "iPod1,1", "iPad2,1", "iPad2,2", ...), or nothing for an unknown one.
std::optional<Profile> presetProfile(const std::string& modelIdentifier);
std::vector<std::string> presetModelIdentifiers();
// The profile of the current device root; the default iPhone3,1 preset when
// the device has no profile file. Read once per process and device; the
// reference stays good for the life of the process.
const Profile& currentProfile();
// Forgets the profile read by this process, so that the next query reads the
// file again (for tools that change the file behind the process's back).
void forgetProfile();
// Writes the profile file of the current device root.
bool writeProfile(const Profile& profile);

}  // namespace kg::device

#pragma once
// The simulated device's live state, kept as a property list inside the device
// root so that it outlives SpringBoard and every process of the device sees
// it; whether Notification Center is open is one byte in the lock file beside
// it. Writers replace the whole file atomically under an exclusive lock, so
// that a read-change-write is never lost in between; readers need no lock
// and never fail (a missing or broken file reads as a new device's state).
#include <KGDevice/Profile.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kg::device {

inline constexpr const char* kStatePath = "/private/var/db/kgsim/state.plist";

// Darwin notifications of the device. A radio request wakes the radio owner;
// a radio change is posted once per completed change; a location change
// once per `kgsim location`; a tilt change once per `kgsim tilt`.
inline constexpr const char* kRadioRequestNotification = "com.kestrelgate.device.radio-request";
inline constexpr const char* kRadioChangedNotification = "com.kestrelgate.device.radio-changed";
inline constexpr const char* kLocationChangedNotification =
    "com.kestrelgate.device.location-changed";
inline constexpr const char* kTiltChangedNotification = "com.kestrelgate.device.tilt-changed";
// Posted by a process whose capture session lights or puts out the torch.
inline constexpr const char* kTorchChangedNotification = "com.kestrelgate.device.torch-changed";

enum class Radio { AirplaneMode, CellularData, Bluetooth, LocationServices, WiFi };

// A radio change asked for and not yet carried out, in the order asked.
struct PendingRadioChange {
  std::int64_t sequence = 0;
  Radio radio = Radio::WiFi;
  bool on = false;
  int requestedBy = 0;  // process id
  bool operator==(const PendingRadioChange&) const = default;
};

// The location the device reports: the profile's default fix until set.
struct LocationFix {
  double latitude = 0, longitude = 0, altitude = 0, speed = -1;
  double horizontalAccuracy = 5, verticalAccuracy = 5;
  double timestamp = 0;  // seconds since 1970
  bool operator==(const LocationFix&) const = default;
};

// A program process of the device, as SpringBoard launched it.
struct RunningApplication {
  std::string identifier;
  int pid = 0;
  std::string state;  // "active", "inactive" or "background"
  bool operator==(const RunningApplication&) const = default;
};

struct State {
  bool locked = false;
  bool airplaneMode = false;
  bool cellularData = true;
  bool bluetoothPowered = false;
  bool locationServices = true;
  bool wifiEnabled = true;
  bool torchLit = false;
  // What airplane mode turned off, given back when it is turned off again.
  bool wifiBeforeAirplaneMode = true;
  bool cellularDataBeforeAirplaneMode = true;
  std::string frontmostApplication;  // bundle identifier; empty for SpringBoard itself
  bool poweredOn = false;
  double bootTime = 0;  // seconds since 1970
  std::int64_t springBoardStartCount = 0;
  // The start that has finished starting: its first turn of the run loop,
  // with what its extensions set up there and the notifications they posted.
  std::int64_t springBoardReadyCount = 0;
  bool safeMode = false;
  bool notificationCenterOpen = false;
  int orientation = 1;  // 1 portrait, 2 upside down, 3 and 4 landscape
  bool virtualClock = false;
  // On the virtual clock: the device's date (seconds since 1970) where the
  // running SpringBoard last left it, where the next one resumes.
  double virtualWallTime = 0;
  int launchdPid = 0;
  int springBoardPid = 0;
  int radioOwnerPid = 0;
  std::vector<PendingRadioChange> pendingRadioChanges;
  std::int64_t nextRadioSequence = 1;
  // The process whose capture session lights the torch; 0 when out.
  int torchHolderPid = 0;
  bool locationSet = false;  // false: the profile's default fix
  LocationFix location;
  int locationError = -1;  // a CoreLocation error code, -1 for none
  std::int64_t locationGeneration = 0;
  bool tiltSet = false;  // false: gravity of the orientation
  double tiltX = 0, tiltY = 0, tiltZ = 0;
  std::vector<RunningApplication> runningApplications;  // in launch order
  double batteryLevel = 1.0;                            // 0 to 1
  bool operator==(const State&) const = default;
};

// A new device's state for a profile: no cellular data without a radio.
State initialState(const Profile& profile);
// The state of the current device root.
State currentState();
bool writeState(const State& state);
// Reads, changes and writes the state under the lock that other processes of
// the device take too; false when the file cannot be written.
bool updateState(const std::function<void(State&)>& change);
// As updateState for that one field, at the cost of one byte written.
bool setNotificationCenterOpen(bool open);

const char* radioName(Radio radio);
// The short name kgsim uses ("airplane", "data", "bluetooth", "location",
// "wifi") and back; false for an unknown name.
const char* radioKey(Radio radio);
bool radioFromKey(const std::string& key, Radio& radio);
// The seconds a change of the radio takes on this profile.
double radioDelay(const Profile& profile, Radio radio);
// Whether the radio is on now; a change that has not completed yet is not seen.
bool radioEnabled(Radio radio);
// Asks the device's radio owner (KGDevice/RadioOwner.h) to switch the radio,
// as the Settings switch does; the change completes after radioDelay, in the
// order asked by every process. Airplane mode on turns WiFi and cellular data
// off; off gives back what they were before. False when the request cannot
// be written.
bool setRadioEnabled(Radio radio, bool on);
// The fix the device reports now.
LocationFix currentLocation(const Profile& profile, const State& state);
// Sets the device's location (clearing any error), or an error with a
// CoreLocation code, and tells the started location managers; false when
// the state cannot be written.
bool setLocation(const LocationFix& fix);
bool setLocationError(int code);
// What the accelerometer gives: a set vector, or (clearTilt) the gravity of
// the device's orientation again.
bool setTilt(double x, double y, double z);
bool clearTilt();
// Applies a completed change to a state, with airplane mode's effect on the
// other radios.
void applyRadio(State& state, Radio radio, bool on);

}  // namespace kg::device

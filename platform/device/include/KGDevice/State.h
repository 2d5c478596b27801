#pragma once
// The simulated device's live state, kept as a property list inside the device
// root so that it outlives SpringBoard and every process of the device sees
// it. Writers replace the whole file under a lock; readers never fail (a
// missing or broken file reads as a new device's state).
#include <KGDevice/Profile.h>

#include <cstdint>
#include <functional>
#include <string>

namespace kg::device {

inline constexpr const char* kStatePath = "/private/var/db/kgsim/state.plist";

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
  bool safeMode = false;
  bool notificationCenterOpen = false;
  int orientation = 1;  // 1 portrait, 2 upside down, 3 and 4 landscape
  bool virtualClock = false;
  int launchdPid = 0;
  int springBoardPid = 0;
};

// A new device's state for a profile: no cellular data without a radio.
State initialState(const Profile& profile);
// The state of the current device root.
State currentState();
bool writeState(const State& state);
// Reads, changes and writes the state under the lock that other processes of
// the device take too; false when the file cannot be written.
bool updateState(const std::function<void(State&)>& change);

enum class Radio { AirplaneMode, CellularData, Bluetooth, LocationServices, WiFi };

const char* radioName(Radio radio);
// The seconds a change of the radio takes on this profile.
double radioDelay(const Profile& profile, Radio radio);
// Whether the radio is on now; a change that has not completed yet is not seen.
bool radioEnabled(Radio radio);
// Starts switching the radio; the change completes on the current thread's run
// loop after radioDelay. A later call for the same radio supersedes a change
// still under way. Airplane mode on turns WiFi and cellular data off; off gives
// back what they were before.
void setRadioEnabled(Radio radio, bool on);
// Applies a completed change to a state, with airplane mode's effect on the
// other radios.
void applyRadio(State& state, Radio radio, bool on);

}  // namespace kg::device

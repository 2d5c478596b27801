#include <KGDevice/StateFields.h>

#include <array>

#include "FieldTable.h"
#include "StateEncoding.h"

namespace kg::device {
namespace {

using detail::take;

constexpr auto kStateFields = std::to_array<StateField>({
    {"PoweredOn", &State::poweredOn, Shown::Always, "poweredOn", "Power", "off", "on"},
    {"BootTime", &State::bootTime, Shown::WhileRunning, "bootTime", "Boot time"},
    {"LaunchdPID", &State::launchdPid, Shown::WhileRunning, "launchdPid", "launchd"},
    {"SpringBoardPID", &State::springBoardPid, Shown::WhileRunning, "springBoardPid",
     "SpringBoard"},
    {"SpringBoardStartCount", &State::springBoardStartCount, Shown::Always, "springBoardStartCount",
     "SpringBoard starts"},
    {"SafeMode", &State::safeMode, Shown::Always, "safeMode", "Safe mode", "no", "yes"},
    {"VirtualClock", &State::virtualClock, Shown::WhileRunning, "virtualClock", "Clock", "real",
     "virtual"},
    {"Locked", &State::locked, Shown::Always, "locked", "Locked", "no", "yes"},
    // Kept in the lock file beside the state, not in the state file.
    {nullptr, &State::notificationCenterOpen, Shown::WhileRunning, "notificationCenterOpen",
     "Notification Center", "closed", "open"},
    {"Orientation", &State::orientation, Shown::Always, "orientation", "Orientation"},
    {"FrontmostApplication", &State::frontmostApplication, Shown::Always, "frontmostApplication",
     "Frontmost application"},
    {"RunningApplications", &State::runningApplications, Shown::Always, "runningApplications",
     "Running"},
    {"AirplaneMode", &State::airplaneMode, Shown::Always, "airplaneMode", "Airplane mode", "off",
     "on"},
    {"CellularData", &State::cellularData, Shown::Always, "cellularData", "Cellular data", "off",
     "on"},
    {"BluetoothPowered", &State::bluetoothPowered, Shown::Always, "bluetoothPowered", "Bluetooth",
     "off", "on"},
    {"LocationServices", &State::locationServices, Shown::Always, "locationServices",
     "Location services", "off", "on"},
    {"WiFiEnabled", &State::wifiEnabled, Shown::Always, "wifiEnabled", "WiFi", "off", "on"},
    {"TorchLit", &State::torchLit, Shown::Always, "torchLit", "Torch", "off", "on"},
    {"WiFiBeforeAirplaneMode", &State::wifiBeforeAirplaneMode},
    {"CellularDataBeforeAirplaneMode", &State::cellularDataBeforeAirplaneMode},
    {"SpringBoardReadyCount", &State::springBoardReadyCount},
    {"VirtualWallTime", &State::virtualWallTime},
    {"RadioOwnerPID", &State::radioOwnerPid},
    {"PendingRadioChanges", &State::pendingRadioChanges},
    {"NextRadioSequence", &State::nextRadioSequence},
    {"TorchHolderPID", &State::torchHolderPid},
    {"LocationSet", &State::locationSet},
    {"Latitude", LocationMember{&LocationFix::latitude}},
    {"Longitude", LocationMember{&LocationFix::longitude}},
    {"Altitude", LocationMember{&LocationFix::altitude}},
    {"Speed", LocationMember{&LocationFix::speed}},
    {"HorizontalAccuracy", LocationMember{&LocationFix::horizontalAccuracy}},
    {"VerticalAccuracy", LocationMember{&LocationFix::verticalAccuracy}},
    {"LocationTimestamp", LocationMember{&LocationFix::timestamp}},
    {"LocationError", &State::locationError},
    {"LocationGeneration", &State::locationGeneration},
    {"TiltSet", &State::tiltSet},
    {"TiltX", &State::tiltX},
    {"TiltY", &State::tiltY},
    {"TiltZ", &State::tiltZ},
    {"BatteryLevel", &State::batteryLevel},
});

plist::Value encode(const std::vector<PendingRadioChange>& pending) {
  plist::Array a;
  for (const auto& p : pending) {
    a.emplace_back(plist::Dictionary{{"Sequence", p.sequence},
                                     {"Radio", radioKey(p.radio)},
                                     {"On", p.on},
                                     {"RequestedBy", p.requestedBy}});
  }
  return a;
}

plist::Value encode(const std::vector<RunningApplication>& apps) {
  plist::Array a;
  for (const auto& app : apps) {
    a.emplace_back(plist::Dictionary{{"Identifier", plist::Value(app.identifier)},
                                     {"PID", plist::Value(static_cast<std::int64_t>(app.pid))},
                                     {"State", plist::Value(app.state)}});
  }
  return a;
}

template <class T>
plist::Value encode(const T& value) {
  return plist::Value(value);
}

void decode(const plist::Value& v, std::vector<PendingRadioChange>& pending) {
  pending.clear();
  const auto* a = v.asArray();
  if (!a) return;
  for (const auto& entry : *a) {
    const auto* d = entry.asDictionary();
    if (!d) continue;
    PendingRadioChange p;
    std::string key;
    take(*d, "Radio", key);
    if (!radioFromKey(key, p.radio)) continue;
    take(*d, "Sequence", p.sequence);
    take(*d, "On", p.on);
    take(*d, "RequestedBy", p.requestedBy);
    pending.push_back(p);
  }
}

void decode(const plist::Value& v, std::vector<RunningApplication>& apps) {
  apps.clear();
  const auto* a = v.asArray();
  if (!a) return;
  for (const auto& entry : *a) {
    const auto* fields = entry.asDictionary();
    if (!fields) continue;
    RunningApplication app;
    take(*fields, "Identifier", app.identifier);
    take(*fields, "PID", app.pid);
    take(*fields, "State", app.state);
    if (!app.identifier.empty()) apps.push_back(app);
  }
}

template <class T>
void decode(const plist::Value& v, T& out) {
  take(v, out);
}

}  // namespace

std::span<const StateField> stateFields() {
  return kStateFields;
}

namespace detail {

plist::Dictionary toDict(const State& s) {
  return fieldsToDictionary(s, stateFields(), [](const auto& v) { return encode(v); });
}

State fromDict(const plist::Dictionary& d, State s) {
  fieldsFromDictionary(d, stateFields(), s,
                       [](const plist::Value& v, auto& out) { decode(v, out); });
  return s;
}

}  // namespace detail
}  // namespace kg::device

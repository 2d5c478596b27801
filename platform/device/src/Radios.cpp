#include <CoreFoundation/notify.h>
#include <KGDevice/State.h>
#include <unistd.h>

#include <array>

namespace kg::device {
namespace {

struct RadioRow {
  Radio radio;
  const char* name;
  const char* key;
  bool State::*member;
  double Profile::*delay;
};

constexpr auto kRadios = std::to_array<RadioRow>({
    {Radio::AirplaneMode, "airplane mode", "airplane", &State::airplaneMode,
     &Profile::airplaneModeDelay},
    {Radio::CellularData, "cellular data", "data", &State::cellularData,
     &Profile::cellularDataDelay},
    {Radio::Bluetooth, "Bluetooth", "bluetooth", &State::bluetoothPowered,
     &Profile::bluetoothDelay},
    {Radio::LocationServices, "location services", "location", &State::locationServices,
     &Profile::locationServicesDelay},
    {Radio::WiFi, "WiFi", "wifi", &State::wifiEnabled, &Profile::wifiDelay},
});

const RadioRow& rowOf(Radio radio) {
  return kRadios[static_cast<size_t>(radio)];
}

static_assert([] {
  for (size_t i = 0; i < kRadios.size(); ++i) {
    if (static_cast<size_t>(kRadios[i].radio) != i) return false;
  }
  return true;
}());

}  // namespace

const char* radioName(Radio radio) {
  return rowOf(radio).name;
}

const char* radioKey(Radio radio) {
  return rowOf(radio).key;
}

bool radioFromKey(const std::string& key, Radio& radio) {
  for (const auto& row : kRadios) {
    if (key == row.key) {
      radio = row.radio;
      return true;
    }
  }
  return false;
}

double radioDelay(const Profile& profile, Radio radio) {
  return profile.*rowOf(radio).delay;
}

bool radioEnabled(Radio radio) {
  return currentState().*rowOf(radio).member;
}

bool setRadioEnabled(Radio radio, bool on) {
  bool written = updateState([&](State& s) {
    s.pendingRadioChanges.push_back({s.nextRadioSequence++, radio, on, ::getpid()});
  });
  if (written) notify_post(kRadioRequestNotification);
  return written;
}

void applyRadio(State& s, Radio radio, bool on) {
  if (radio == Radio::AirplaneMode && on != s.airplaneMode) {
    if (on) {
      s.wifiBeforeAirplaneMode = s.wifiEnabled;
      s.cellularDataBeforeAirplaneMode = s.cellularData;
      s.wifiEnabled = false;
      s.cellularData = false;
    } else {
      s.wifiEnabled = s.wifiBeforeAirplaneMode;
      s.cellularData = s.cellularDataBeforeAirplaneMode;
    }
  }
  s.*rowOf(radio).member = on;
}

}  // namespace kg::device

#include "SpringBoardCommRadios.h"

#include <BluetoothManager/BluetoothManager.h>
#include <CoreLocation/CLLocationManager.h>
#include <CoreTelephony/CTRegistration.h>
#include <KGRuntime/PrivateSymbols.h>
#include <SpringBoard/SBTelephonyManager.h>
#include <SpringBoard/SBWiFiManager.h>

namespace kg::comm {

namespace {

template <class ClassObject>
std::shared_ptr<const ClassObject> classNamed(const char* name) {
  return std::dynamic_pointer_cast<const ClassObject>(NSClassFromString(name));
}

std::shared_ptr<SBTelephonyManager> telephonyManager() {
  auto cls = classNamed<SBTelephonyManagerClass>("SBTelephonyManager");
  return cls ? cls->sharedTelephonyManagerCreatingIfNecessary(true) : nullptr;
}

std::shared_ptr<BluetoothManager> bluetoothManager() {
  auto cls = classNamed<BluetoothManagerClass>("BluetoothManager");
  return cls ? cls->sharedInstance() : nullptr;
}

std::shared_ptr<SBWiFiManager> wiFiManager() {
  auto cls = classNamed<SBWiFiManagerClass>("SBWiFiManager");
  return cls ? cls->sharedInstance() : nullptr;
}

bool cellularDataEnabled() {
  auto get = kg::resolvePrivateFunctionAs<CTRegistrationGetCellularDataIsEnabledFunction>(
      kCoreTelephonyPath, "CTRegistrationGetCellularDataIsEnabled");
  return get && get();
}

void setCellularDataEnabled(bool on) {
  auto set = kg::resolvePrivateFunctionAs<CTRegistrationSetCellularDataIsEnabledFunction>(
      kCoreTelephonyPath, "CTRegistrationSetCellularDataIsEnabled");
  if (set) set(on);
}

}  // namespace

bool SpringBoardCommRadios::state(Toggle toggle) {
  switch (toggle) {
    case Toggle::Airplane: {
      auto manager = telephonyManager();
      return manager && manager->isInAirplaneMode();
    }
    case Toggle::Data:
      return cellularDataEnabled();
    case Toggle::Bluetooth: {
      auto manager = bluetoothManager();
      return manager && manager->powered();
    }
    case Toggle::Location: {
      auto cls = classNamed<CLLocationManagerClass>("CLLocationManager");
      return cls && cls->locationServicesEnabled();
    }
    case Toggle::WiFi: {
      auto manager = wiFiManager();
      return manager && manager->wiFiEnabled();
    }
  }
  return false;
}

void SpringBoardCommRadios::setState(Toggle toggle, bool on) {
  switch (toggle) {
    case Toggle::Airplane:
      if (auto manager = telephonyManager()) manager->setIsInAirplaneMode(on);
      return;
    case Toggle::Data:
      return setCellularDataEnabled(on);
    case Toggle::Bluetooth:
      if (auto manager = bluetoothManager()) manager->setPowered(on);
      return;
    case Toggle::Location:
      if (auto cls = classNamed<CLLocationManagerClass>("CLLocationManager"))
        cls->setLocationServicesEnabled(on);
      return;
    case Toggle::WiFi:
      if (auto manager = wiFiManager()) manager->setWiFiEnabled(on);
      return;
  }
}

}  // namespace kg::comm

#pragma once
// The private Bluetooth manager, registered by name ("BluetoothManager") in
// SpringBoard's process (and any other that links KGBluetoothManager);
// callers look it up with NSClassFromString and reach its class method
// through BluetoothManagerClass.
//
// `powered` is the radio's state now; `setPowered:` asks the device's radio
// owner for the change, which completes after the profile's delay. `enabled`
// and `setEnabled:` are the same switch as Settings shows it.
#include <Foundation/NSObject.h>

#include <memory>

class BluetoothManager : public NSObject {
 public:
  virtual bool powered() = 0;
  virtual void setPowered(bool powered) = 0;
  virtual bool enabled() = 0;
  virtual void setEnabled(bool enabled) = 0;
};

class BluetoothManagerClass : public NSClass {
 public:
  using NSClass::NSClass;
  virtual std::shared_ptr<BluetoothManager> sharedInstance() const = 0;
};

#include <BluetoothManager/BluetoothManager.h>
#include <KGDevice/State.h>

namespace {

using kg::device::Radio;

class Manager : public BluetoothManager {
 public:
  bool powered() override { return kg::device::radioEnabled(Radio::Bluetooth); }
  void setPowered(bool powered) override { kg::device::setRadioEnabled(Radio::Bluetooth, powered); }
  bool enabled() override { return powered(); }
  void setEnabled(bool enabled) override { setPowered(enabled); }
};

class ManagerClass : public BluetoothManagerClass {
 public:
  using BluetoothManagerClass::BluetoothManagerClass;
  id createInstance() const override { return kg::plainInit<Manager>(); }
  std::shared_ptr<BluetoothManager> sharedInstance() const override {
    static const std::shared_ptr<BluetoothManager> instance = kg::plainInit<Manager>();
    return instance;
  }
};

[[maybe_unused]] const bool registered = [] {
  NSRegisterClass(std::make_shared<ManagerClass>("BluetoothManager"));
  return true;
}();

}  // namespace

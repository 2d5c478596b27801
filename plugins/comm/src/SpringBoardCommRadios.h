#pragma once
// Each radio through the object SpringBoard and the system offer for it,
// looked up by name at run time: SBTelephonyManager (airplane mode),
// CoreTelephony's registration functions (cellular data), BluetoothManager,
// CLLocationManager's class methods and SBWiFiManager. A missing class or
// function reads as off and sets nothing.
#include "CommToggles.h"

namespace kg::comm {

class SpringBoardCommRadios : public CommRadios {
 public:
  bool state(Toggle toggle) override;
  void setState(Toggle toggle, bool on) override;
};

}  // namespace kg::comm

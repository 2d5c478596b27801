#pragma once
// The five device operations through SpringBoard's own objects, looked up at
// run time; a missing object makes the operation do nothing.
#include "PowerActions.h"

namespace kg::power {

class SpringBoardPowerOperations : public PowerOperations {
 public:
  void lock() override;
  void respring() override;
  // Leaves the substrate loader's marker, then restarts SpringBoard.
  void enterSafeMode() override;
  void reboot() override;
  void powerDown() override;
};

}  // namespace kg::power

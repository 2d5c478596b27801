#include "SpringBoardApplication.h"

#include <Foundation/NSLog.h>
#include <KGControl/ControlProtocol.h>

#include "Lifecycle.h"

namespace kg::springboard {

void SpringBoardApplication::relaunchSpringBoard() {
  NSLog("Relaunching SpringBoard");
  requestExit(kg::sim::kExitRelaunch);
}

void SpringBoardApplication::reboot() {
  NSLog("Rebooting the device");
  requestExit(kg::sim::kExitReboot);
}

void SpringBoardApplication::powerDown() {
  NSLog("Powering the device down");
  requestExit(kg::sim::kExitPowerDown);
}

}  // namespace kg::springboard

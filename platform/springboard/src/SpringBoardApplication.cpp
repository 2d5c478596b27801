/*
 * Logs each way of ending SpringBoard and hands requestExit the matching status; during a control
 * command the process ends only after the answer.
 */
#include "SpringBoardApplication.h"

#include <Foundation/NSLog.h>
#include <KGControl/ControlProtocol.h>

#include "Lifecycle.h"

namespace kg::springboard {

void SpringBoardApplication::relaunchSpringBoard() {
  NSLog("Relaunching SpringBoard");
  requestExit(kg::control::kExitRelaunch);
}

void SpringBoardApplication::reboot() {
  NSLog("Rebooting the device");
  requestExit(kg::control::kExitReboot);
}

void SpringBoardApplication::powerDown() {
  NSLog("Powering the device down");
  requestExit(kg::control::kExitPowerDown);
}

}  // namespace kg::springboard

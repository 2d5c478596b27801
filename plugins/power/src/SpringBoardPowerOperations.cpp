#include "SpringBoardPowerOperations.h"

#include <Foundation/NSFileManager.h>
#include <KGSpringBoard/SafeModeMarker.h>
#include <SpringBoard/SBUIController.h>
#include <SpringBoard/SpringBoard.h>

namespace kg::power {

namespace {

std::shared_ptr<SpringBoard> springBoard() {
  return std::dynamic_pointer_cast<SpringBoard>(UIApplication::sharedApplication());
}

}  // namespace

void SpringBoardPowerOperations::lock() {
  auto controllerClass =
      std::dynamic_pointer_cast<SBUIControllerClass>(NSClassFromString("SBUIController"));
  if (!controllerClass) return;
  if (auto controller = controllerClass->sharedInstance()) controller->lockFromSource(0);
}

void SpringBoardPowerOperations::respring() {
  if (auto application = springBoard()) application->relaunchSpringBoard();
}

void SpringBoardPowerOperations::enterSafeMode() {
  // Outside SpringBoard (the settings app's preview) nothing can be restarted,
  // and a marker left behind would turn some later start into safe mode.
  auto application = springBoard();
  if (!application) return;
  // The marker is made directly rather than through a shell; its contents do
  // not matter, only that it exists before the restart is asked for.
  NSFileManager::defaultManager().createFileAtPath(kg::springboard::kSafeModeMarkerPath, {});
  application->relaunchSpringBoard();
}

void SpringBoardPowerOperations::reboot() {
  if (auto application = springBoard()) application->reboot();
}

void SpringBoardPowerOperations::powerDown() {
  if (auto application = springBoard()) application->powerDown();
}

}  // namespace kg::power

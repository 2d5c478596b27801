// SpringBoard: the device's shell, a program like any other whose
// application object is SpringBoard and whose delegate sets up the device.
#include <Foundation/NSBundle.h>
#include <UIKit/UIApplication.h>

#include "SpringBoardApplication.h"
#include "SpringBoardDelegate.h"

int main(int argc, char** argv) {
  kg::setMainBundlePath("/System/Library/CoreServices/SpringBoard.app");
  kg::registerClassOf<kg::springboard::SpringBoardApplication>("SpringBoard");
  kg::registerClassOf<kg::springboard::SpringBoardDelegate>("SpringBoardDelegate");
  return UIApplicationMain(argc, argv, "SpringBoard", "SpringBoardDelegate");
}

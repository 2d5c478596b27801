// The settings program's entry point.
#include "AppDelegate.h"

int main(int argc, char** argv) {
  kg::registerClassOf<AppDelegate>("AppDelegate");
  return UIApplicationMain(argc, argv, "", "AppDelegate");
}

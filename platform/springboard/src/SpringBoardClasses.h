#pragma once
// SpringBoard's private classes, registered by name for the code that
// SpringBoard loads: SBUIController, SBApplicationController,
// SBTelephonyManager, SBWiFiManager and SBPlatformController.
#include <functional>
#include <string>
#include <vector>

namespace kg::springboard {

struct SpringBoardHooks {
  // Locking and bringing an application to the front close Notification Center.
  std::function<void()> closeNotificationCenter;
  // Brings a program to the front (activateApplicationFromSwitcher:).
  std::function<void(const std::string& identifier)> activateApplication;
};

void registerSpringBoardClasses(SpringBoardHooks hooks);

// The bundle identifiers SpringBoard knows: the ".app" folders of
// "/Applications" by "CFBundleIdentifier", and the system's own camera.
std::vector<std::string> knownApplicationIdentifiers();

}  // namespace kg::springboard

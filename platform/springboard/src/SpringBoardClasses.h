#pragma once
// SpringBoard's private classes, registered by name for the code that
// SpringBoard loads: SBUIController, SBApplicationController,
// SBTelephonyManager, SBWiFiManager and SBPlatformController.
#include <functional>
#include <string>
#include <vector>

namespace kg::springboard {

struct SpringBoardHooks {
  // Bringing an application to the front closes Notification Center.
  std::function<void()> closeNotificationCenter;
  // Locks the device and shows the lock screen (lockFromSource:).
  std::function<void()> lock;
  // Brings a program to the front (activateApplicationFromSwitcher:).
  std::function<void(const std::string& identifier)> activateApplication;
};

void registerSpringBoardClasses(SpringBoardHooks hooks);

// The bundle identifiers SpringBoard knows: the ".app" folders of
// "/Applications" by "CFBundleIdentifier", and the system's own camera.
std::vector<std::string> knownApplicationIdentifiers();

}  // namespace kg::springboard

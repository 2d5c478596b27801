#pragma once
// The device's installed programs: each ".app" folder of "/Applications"
// whose Info.plist names its executable and bundle identifier.
#include <optional>
#include <string>
#include <vector>

namespace kg::device {

inline constexpr const char* kApplicationsFolder = "/Applications";

struct Application {
  std::string path;         // device path of the ".app" folder
  std::string identifier;   // CFBundleIdentifier
  std::string executable;   // device path of CFBundleExecutable inside the folder
  std::string displayName;  // CFBundleDisplayName, else CFBundleName, else the folder's name
  std::string version;      // CFBundleVersion
  std::string iconPath;     // device path of "icon.png" (or CFBundleIconFile); may be missing
};

// Sorted by folder name; folders without a usable Info.plist are left out,
// and of two folders with one identifier the first counts.
std::vector<Application> installedApplications();
std::optional<Application> installedApplication(const std::string& identifier);

// An identifier that may name a file: letters, digits, '.', '-' and '_',
// not starting with '.'.
bool isPlainIdentifier(const std::string& identifier);

}  // namespace kg::device

/*
 * Finds the installed programs by listing the applications folder and turning each ".app" entry's
 * Info.plist into a record. The identifier, executable and icon names are checked before they go
 * into a result. Nothing is cached here: a lookup by identifier builds the full list again, so it
 * follows the same rule for duplicates.
 */
#include <Foundation/NSFileManager.h>
#include <KGDevice/Applications.h>
#include <KGDeviceFiles/PlistFile.h>

#include <algorithm>
#include <cctype>

namespace kg::device {
namespace {

// A file name inside the bundle folder, never a path out of it.
bool isPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

std::optional<Application> readApplication(const std::string& folder) {
  auto info = plist::readDictionary(folder + "/Info.plist");
  auto identifier = plist::stringForKey(info, "CFBundleIdentifier");
  auto executable = plist::stringForKey(info, "CFBundleExecutable");
  if (!identifier || !isPlainIdentifier(*identifier) || !executable || !isPlainName(*executable)) {
    return std::nullopt;
  }
  Application app;
  app.path = folder;
  app.identifier = *identifier;
  app.executable = folder + "/" + *executable;
  auto name = folder.substr(folder.rfind('/') + 1);
  // Drops the four characters of ".app", so "/Applications/Maps.app" gives "Maps"; the caller has
  // already made sure of the suffix.
  name = name.substr(0, name.size() - 4);
  app.displayName = plist::stringForKey(info, "CFBundleDisplayName")
                        .value_or(plist::stringForKey(info, "CFBundleName").value_or(name));
  app.version = plist::stringForKey(info, "CFBundleVersion").value_or("");
  auto icon = plist::stringForKey(info, "CFBundleIconFile").value_or("icon.png");
  // An icon name with a slash falls back to "icon.png", so the path stays inside the bundle
  // folder.
  app.iconPath = folder + "/" + (isPlainName(icon) ? icon : "icon.png");
  return app;
}

}  // namespace

bool isPlainIdentifier(const std::string& identifier) {
  if (identifier.empty() || identifier.front() == '.' || identifier.size() > 200) return false;
  // The unsigned char parameter keeps bytes above 127 from reaching isalnum as negative values,
  // which it does not accept.
  return std::all_of(identifier.begin(), identifier.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '.' || c == '-' || c == '_';
  });
}

std::vector<Application> installedApplications() {
  auto names = NSFileManager::defaultManager().contentsOfDirectoryAtPath(kApplicationsFolder);
  // Sorting first settles which of two folders with one identifier wins, whatever order the
  // listing has.
  std::sort(names.begin(), names.end());
  std::vector<Application> apps;
  for (const auto& name : names) {
    if (!name.ends_with(".app") || name.size() <= 4) continue;
    auto app = readApplication(std::string(kApplicationsFolder) + "/" + name);
    if (!app) continue;
    bool taken = std::any_of(apps.begin(), apps.end(),
                             [&](const Application& a) { return a.identifier == app->identifier; });
    if (!taken) apps.push_back(std::move(*app));
  }
  return apps;
}

std::optional<Application> installedApplication(const std::string& identifier) {
  for (auto& app : installedApplications()) {
    if (app.identifier == identifier) return app;
  }
  return std::nullopt;
}

}  // namespace kg::device

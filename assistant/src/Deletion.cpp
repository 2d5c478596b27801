#include "Deletion.h"

#include <Foundation/NSFileManager.h>
#include <Foundation/NSLog.h>
#include <KGDeviceFiles/DevicePath.h>
#include <Shared/Keys.h>
#include <Shared/Paths.h>
#include <Shared/Settings.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

namespace kg::assistant {

namespace {

// The host path of a device path's parent folder, every link followed inside
// the root, and the path's last name.
std::optional<std::pair<files::ResolvedPath, std::string>> splitEntry(std::string_view devicePath) {
  while (devicePath.size() > 1 && devicePath.back() == '/') devicePath.remove_suffix(1);
  auto slash = devicePath.rfind('/');
  if (slash == std::string_view::npos) return std::nullopt;
  std::string name(devicePath.substr(slash + 1));
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  auto parent =
      files::resolve(files::root(), devicePath.substr(0, std::max<std::size_t>(slash, 1)), true);
  if (!parent) return std::nullopt;
  return std::make_pair(std::move(*parent), std::move(name));
}

void logAttribute(std::string_view format, const plist::Dictionary& attributes,
                  std::string_view key) {
  if (const auto* value = plist::valueForKey(attributes, key)) {
    NSLog(format, *value);
  } else {
    NSLog(format, nullptr);
  }
}

void logRemovalFailure(const std::string& path, const NSError& error) {
  NSLog("Remove Plugin: %@ \u2014 Error: %@", path, error.localizedDescription);
  const auto attributes = NSFileManager::defaultManager().attributesOfItemAtPath(path, nullptr);
  logAttribute("File type %@", attributes, NSFileType);
  logAttribute("POSIX Permissions %@", attributes, NSFilePosixPermissions);
}

}  // namespace

std::optional<std::filesystem::path> pluginsFolderEntry(std::string_view devicePath) {
  auto plugins = files::resolve(files::root(), shared::pluginsFolder(), true);
  auto entry = splitEntry(devicePath);
  if (!plugins || !entry || entry->first.names != plugins->names) return std::nullopt;
  std::filesystem::path host = entry->first.root;
  for (const auto& name : entry->first.names) host /= name;
  return host / entry->second;
}

void deletePlugin() {
  const auto path = shared::settingString(kg::shared::kTempDeleteDirectoryPath);
  if (!path) return;
  NSError error;
  const auto entry = pluginsFolderEntry(*path);
  std::error_code removal;
  if (!entry) {
    // A settings value must not be able to name the user's data for removal.
    error = NSError{NSFileWriteNoPermissionError, NSCocoaErrorDomain,
                    NSStringWithFormat("\u201C%@\u201D couldn\u2019t be removed because it is "
                                       "not an entry of the plugin folder \u201C%@\u201D.",
                                       *path, shared::pluginsFolder())};
  } else if (std::filesystem::is_symlink(std::filesystem::symlink_status(*entry, removal))) {
    // The link itself goes, wherever it points.
    if (std::filesystem::remove(*entry, removal)) return;
    error = NSError{NSFileWriteUnknownError, NSCocoaErrorDomain,
                    NSStringWithFormat("\u201C%@\u201D couldn\u2019t be removed: %@.", *path,
                                       removal.message())};
  } else if (NSFileManager::defaultManager().removeItemAtPath(*path, &error)) {
    return;
  }
  logRemovalFailure(*path, error);
}

}  // namespace kg::assistant

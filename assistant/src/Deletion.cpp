#include "Deletion.h"

#include <Foundation/NSFileManager.h>
#include <Foundation/NSLog.h>
#include <KGFoundation/DevicePath.h>
#include <Shared/Keys.h>
#include <Shared/Paths.h>
#include <Shared/Settings.h>

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace kg::assistant {

namespace {

std::optional<std::filesystem::path> resolvedHostPath(std::string_view devicePath) {
  auto host = device::hostPath(devicePath);
  if (!host) return std::nullopt;
  std::error_code error;
  auto resolved = std::filesystem::weakly_canonical(*host, error);
  if (error) return std::nullopt;
  return resolved;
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

bool isInsidePluginArea(std::string_view devicePath) {
  const auto area = resolvedHostPath(shared::kSupportFolder);
  const auto item = resolvedHostPath(devicePath);
  if (!area || !item) return false;
  const auto relative = item->lexically_relative(*area);
  return !relative.empty() && relative != "." && *relative.begin() != "..";
}

void deletePlugin() {
  const auto path = shared::settingString(kTempDeleteDirectoryPath);
  if (!path) return;
  NSError error;
  if (!isInsidePluginArea(*path)) {
    // A settings value must not be able to name the user's data for removal.
    error = NSError{NSFileWriteNoPermissionError, NSCocoaErrorDomain,
                    NSStringWithFormat("\u201C%@\u201D couldn\u2019t be removed because it is "
                                       "outside the plugin area \u201C%@\u201D.",
                                       *path, shared::kSupportFolder)};
  } else if (NSFileManager::defaultManager().removeItemAtPath(*path, &error)) {
    return;
  }
  logRemovalFailure(*path, error);
}

}  // namespace kg::assistant

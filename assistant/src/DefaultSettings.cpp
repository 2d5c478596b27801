#include "DefaultSettings.h"

#include <Foundation/NSFileManager.h>
#include <Foundation/NSLog.h>
#include <KGDeviceFiles/PlistFile.h>
#include <Shared/Defaults.h>
#include <Shared/Keys.h>
#include <Shared/Paths.h>
#include <Shared/Settings.h>
#include <sys/stat.h>

#include <string>

namespace kg::assistant {

namespace {

constexpr std::int64_t kCreatedFilePermissions = S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH;

// A main settings file that is there but holds no readable dictionary would
// keep the widget off for good: it is kept beside under a name that says so,
// and the defaults are written as for a missing file.
void moveAsideUnreadableMainSettings() {
  auto& fileManager = NSFileManager::defaultManager();
  const std::string path = shared::kMainSettingsPath;
  auto attributes = fileManager.attributesOfItemAtPath(path, nullptr);
  if (attributes.empty()) return;
  auto file = plist::readFile(path);
  if (file && file->asDictionary()) return;
  for (int attempt = 1; attempt <= 100; ++attempt) {
    std::string aside = path + ".unreadable" + (attempt > 1 ? "-" + std::to_string(attempt) : "");
    if (!fileManager.attributesOfItemAtPath(aside, nullptr).empty()) continue;
    if (fileManager.moveItemAtPath(path, aside, nullptr)) {
      NSLog("The settings file %@ cannot be read; kept it as %@ and wrote the defaults", path,
            aside);
    }
    return;
  }
}

}  // namespace

plist::Dictionary createdFileAttributes() {
  return plist::Dictionary{
      {NSFileModificationDate, plist::Value(plist::Date::now())},
      {NSFileOwnerAccountName, plist::Value("mobile")},
      {NSFileGroupOwnerAccountName, plist::Value("everyone")},
      {NSFilePosixPermissions, plist::Value(kCreatedFilePermissions)},
      {NSFileExtensionHidden, plist::Value(false)},
  };
}

void createMissingSettingsFiles() {
  auto& fileManager = NSFileManager::defaultManager();
  const auto attributes = createdFileAttributes();
  moveAsideUnreadableMainSettings();
  if (!fileManager.fileExistsAtPath(shared::kCameraBundleListPath)) {
    fileManager.createFileAtPath(shared::kCameraBundleListPath, {}, attributes);
    shared::writeCameraBundleList(shared::defaultCameraBundleList());
  }
  if (!fileManager.fileExistsAtPath(shared::kMainSettingsPath)) {
    const auto bytes =
        plist::serialize(plist::Value(shared::defaultMainSettings()), plist::Format::Binary);
    fileManager.createFileAtPath(shared::kMainSettingsPath, bytes, attributes);
  }
}

void recordPrefsVersion() {
  const auto info = plist::readDictionary(shared::kPrefsInfoPlistPath);
  auto version = plist::stringForKey(info, shared::kPrefsVersionKey);
  plist::updateFile(shared::kMainSettingsPath, [&](std::optional<plist::Value>& file) {
    auto* settings = file ? file->asDictionary() : nullptr;
    if (!settings) return false;
    if (version)
      settings->insert_or_assign(kg::shared::kProVersion, plist::Value(std::move(*version)));
    return true;
  });
}

}  // namespace kg::assistant

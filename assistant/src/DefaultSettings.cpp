#include "DefaultSettings.h"

#include <Foundation/NSFileManager.h>
#include <KGFoundation/PlistFile.h>
#include <Shared/Defaults.h>
#include <Shared/Keys.h>
#include <Shared/Paths.h>
#include <Shared/Settings.h>
#include <sys/stat.h>

namespace kg::assistant {

namespace {

constexpr std::int64_t kCreatedFilePermissions = S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH;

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
  auto file = plist::readFile(shared::kMainSettingsPath);
  auto* settings = file ? file->asDictionary() : nullptr;
  if (!settings) return;
  const auto info = plist::readDictionary(shared::kPrefsInfoPlistPath);
  if (auto version = plist::stringForKey(info, shared::kPrefsVersionKey)) {
    settings->insert_or_assign(kProVersion, plist::Value(std::move(*version)));
  }
  shared::writeMainSettings(*settings);
}

}  // namespace kg::assistant

/*
 * Lists, chooses and removes themes by folder name. Choosing stores the title from the theme's
 * description, while removal works on the folder itself and first checks its name against a fresh
 * listing.
 */
#include "logic/ThemeFolders.h"

#include <Foundation/NSFileManager.h>
#include <KGDeviceFiles/PlistFile.h>
#include <Shared/Defaults.h>
#include <Shared/Keys.h>
#include <Shared/Settings.h>

#include <algorithm>

#include "logic/ThemeDescription.h"

namespace kg::prefs {

std::vector<std::string> installedThemeFolders() {
  return NSFileManager::defaultManager().contentsOfDirectoryAtPath(themesFolderPath());
}

std::optional<std::string> titleToStoreForTheme(std::string_view folderName) {
  const std::string path = themeDescriptionPath(folderName);
  // Tested before reading, since a missing file means the theme cannot be chosen, while a file
  // without a title still gives kThemeErrorTitle.
  if (!NSFileManager::defaultManager().fileExistsAtPath(path)) return std::nullopt;
  auto title = plist::stringForKey(plist::readDictionary(path), "Theme");
  return title ? *title : std::string(kThemeErrorTitle);
}

bool chooseTheme(std::string_view folderName) {
  auto title = titleToStoreForTheme(folderName);
  return title && kg::shared::setSetting(kg::shared::kKestrelgateCurrentTheme, *title);
}

bool isThemeFolderEntry(std::string_view folderName) {
  if (folderName.empty() || folderName == "." || folderName == "..") return false;
  // The length 2 is given because a view made from the bare literal would end at the NUL and look
  // only for "/".
  if (folderName.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos) {
    return false;
  }
  auto entries = installedThemeFolders();
  return std::find(entries.begin(), entries.end(), folderName) != entries.end();
}

ThemeRemoval removeTheme(std::string_view folderName, NSError* error) {
  // Must come before the path is built: with an empty name themeFolderPath gives the Themes folder
  // itself, and the removal below would take every theme.
  if (!isThemeFolderEntry(folderName)) return ThemeRemoval::NotAThemeFolder;
  if (kg::shared::settingString(kg::shared::kKestrelgateCurrentTheme) == folderName) {
    kg::shared::setSetting(kg::shared::kKestrelgateCurrentTheme, kg::shared::kDefaultThemeName);
  }
  return NSFileManager::defaultManager().removeItemAtPath(themeFolderPath(folderName), error)
             ? ThemeRemoval::Removed
             : ThemeRemoval::Failed;
}

}  // namespace kg::prefs

#pragma once
// What the theme browser changes: the current theme and the theme folders.
#include <Foundation/NSError.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kg::prefs {

// The Themes folder's entries as the listing gives them; every entry is a
// theme row. Empty when the folder is missing.
std::vector<std::string> installedThemeFolders();

// The text that choosing the folder stores as the current theme: its
// description's "Theme", or "Theme Error!" without one. Nothing when the
// folder has no "theme.plist": such a theme cannot be chosen.
std::optional<std::string> titleToStoreForTheme(std::string_view folderName);

// Stores the folder's title as the current theme; false when it cannot be
// chosen or the settings file cannot be written.
bool chooseTheme(std::string_view folderName);

// A name that, joined to the Themes folder, names one of its own entries and
// nothing else: not empty, not "." or "..", no "/" or NUL, and listed there.
bool isThemeFolderEntry(std::string_view folderName);

enum class ThemeRemoval { Removed, NotAThemeFolder, Failed };

// Uninstalls the theme: a name that is no entry of the Themes folder changes
// nothing; else the current theme goes back to "Default" when it is the
// folder's name, then the folder goes with everything in it. Why it did not
// go, when it failed, is in `error`.
ThemeRemoval removeTheme(std::string_view folderName, NSError* error = nullptr);

}  // namespace kg::prefs

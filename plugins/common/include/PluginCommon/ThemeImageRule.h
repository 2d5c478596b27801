#pragma once
// Where a button plugin finds its images: the current theme's folder in the
// Themes folder, else the same image in the "Default" theme. Pure path logic;
// `exists` answers for a device path.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kg::plugin {

using PathExists = std::function<bool(const std::string& devicePath)>;

// The current theme's folder, or nothing when the name cannot name a folder
// directly inside the Themes folder (absent, empty, ".", ".." or holding "/").
std::optional<std::string> currentThemeFolderPath(const std::string& themesFolder,
                                                  const std::optional<std::string>& themeName);

// Folder-checking form (Power, Comm): the current theme's folder when anything
// exists at its path, else the Default theme's. Chosen once for all images.
std::string chooseThemeFolder(const std::string& themesFolder,
                              const std::optional<std::string>& themeName,
                              const PathExists& exists);

// themeFolder + "/" + pluginFolder + "/" + imageName.
std::string themeImagePath(const std::string& themeFolder, std::string_view pluginFolder,
                           std::string_view imageName);

// File-checking form (Lumisnap): the current theme's image when a file exists
// there, else the Default theme's, image by image.
std::string chooseThemeImageFile(const std::string& themesFolder,
                                 const std::optional<std::string>& themeName,
                                 std::string_view pluginFolder, std::string_view imageName,
                                 const PathExists& exists);

}  // namespace kg::plugin

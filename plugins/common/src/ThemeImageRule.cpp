#include <PluginCommon/ThemeImageRule.h>
#include <Shared/Defaults.h>

namespace kg::plugin {

namespace {

// A settings value must not lead image loading outside the Themes folder.
bool namesFolderInThemes(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

}  // namespace

std::optional<std::string> currentThemeFolderPath(const std::string& themesFolder,
                                                  const std::optional<std::string>& themeName) {
  if (!themeName || !namesFolderInThemes(*themeName)) return std::nullopt;
  return themesFolder + *themeName;
}

namespace {

// The Default theme is both the choice and the fallback: nothing to check.
bool isDefaultTheme(const std::optional<std::string>& themeName) {
  return themeName == kg::shared::kDefaultThemeName;
}

}  // namespace

std::string chooseThemeFolder(const std::string& themesFolder,
                              const std::optional<std::string>& themeName,
                              const PathExists& exists) {
  if (auto current = currentThemeFolderPath(themesFolder, themeName);
      current && !isDefaultTheme(themeName) && exists(*current))
    return *current;
  return themesFolder + kg::shared::kDefaultThemeName;
}

std::string themeImagePath(const std::string& themeFolder, std::string_view pluginFolder,
                           std::string_view imageName) {
  std::string path = themeFolder;
  path += '/';
  path += pluginFolder;
  path += '/';
  path += imageName;
  return path;
}

std::string chooseThemeImageFile(const std::string& themesFolder,
                                 const std::optional<std::string>& themeName,
                                 std::string_view pluginFolder, std::string_view imageName,
                                 const PathExists& exists) {
  if (auto current = currentThemeFolderPath(themesFolder, themeName);
      current && !isDefaultTheme(themeName)) {
    std::string path = themeImagePath(*current, pluginFolder, imageName);
    if (exists(path)) return path;
  }
  return themeImagePath(themesFolder + kg::shared::kDefaultThemeName, pluginFolder, imageName);
}

}  // namespace kg::plugin

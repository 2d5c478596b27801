#include <Foundation/NSFileManager.h>
#include <PluginCommon/PluginSettings.h>
#include <PluginCommon/ThemeImageRule.h>
#include <PluginCommon/ThemeImages.h>
#include <Shared/Paths.h>

namespace kg::plugin {

namespace {

bool existsOnDevice(const std::string& path) {
  return NSFileManager::defaultManager().fileExistsAtPath(path);
}

}  // namespace

ThemeFolderImages::ThemeFolderImages(std::string pluginFolder)
    : ThemeFolderImages(std::move(pluginFolder), currentThemeSetting()) {}

ThemeFolderImages::ThemeFolderImages(std::string pluginFolder,
                                     const std::optional<std::string>& themeName)
    : pluginFolder_(std::move(pluginFolder)),
      themeFolder_(chooseThemeFolder(kg::shared::themesFolder(), themeName, existsOnDevice)) {}

std::string ThemeFolderImages::pathFor(std::string_view imageName) const {
  return themeImagePath(themeFolder_, pluginFolder_, imageName);
}

ThemeFileImages::ThemeFileImages(std::string pluginFolder)
    : ThemeFileImages(std::move(pluginFolder), currentThemeSetting()) {}

ThemeFileImages::ThemeFileImages(std::string pluginFolder, std::optional<std::string> themeName)
    : pluginFolder_(std::move(pluginFolder)),
      themesFolder_(kg::shared::themesFolder()),
      themeName_(std::move(themeName)) {}

std::string ThemeFileImages::pathFor(std::string_view imageName) const {
  return chooseThemeImageFile(themesFolder_, themeName_, pluginFolder_, imageName, existsOnDevice);
}

}  // namespace kg::plugin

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
    : pluginFolder_(std::move(pluginFolder)),
      themeFolder_(
          chooseThemeFolder(kg::shared::themesFolder(), currentThemeSetting(), existsOnDevice)) {}

std::string ThemeFolderImages::pathFor(std::string_view imageName) const {
  return themeImagePath(themeFolder_, pluginFolder_, imageName);
}

std::string themeImageFilePath(std::string_view pluginFolder, std::string_view imageName) {
  return chooseThemeImageFile(kg::shared::themesFolder(), currentThemeSetting(), pluginFolder,
                              imageName, existsOnDevice);
}

}  // namespace kg::plugin

#pragma once
// The theme image rule applied to the device: the current theme from the
// settings, existence from the file system. Each is made once per page
// set-up (or redraw) and then answers every image name of that operation.
#include <optional>
#include <string>
#include <string_view>

namespace kg::plugin {

// The images of one plugin folder ("Power", "Comm") by the folder-checking
// form: the theme folder is chosen when this is made, once for all images.
class ThemeFolderImages {
 public:
  // Reads the current theme from the settings.
  explicit ThemeFolderImages(std::string pluginFolder);
  ThemeFolderImages(std::string pluginFolder, const std::optional<std::string>& themeName);
  const std::string& themeFolder() const { return themeFolder_; }
  std::string pathFor(std::string_view imageName) const;

 private:
  std::string pluginFolder_;
  std::string themeFolder_;
};

// The file-checking form (Lumisnap): the theme is taken when this is made,
// and each image falls back to Default on its own.
class ThemeFileImages {
 public:
  // Reads the current theme from the settings.
  explicit ThemeFileImages(std::string pluginFolder);
  ThemeFileImages(std::string pluginFolder, std::optional<std::string> themeName);
  std::string pathFor(std::string_view imageName) const;

 private:
  std::string pluginFolder_;
  std::string themesFolder_;
  std::optional<std::string> themeName_;
};

}  // namespace kg::plugin

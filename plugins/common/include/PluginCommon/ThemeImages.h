#pragma once
// The theme image rule applied to the device: the current theme from the
// settings, existence from the file system.
#include <string>
#include <string_view>

namespace kg::plugin {

// The images of one plugin folder ("Power", "Comm") by the folder-checking
// form: the theme folder is chosen when this is made, once for all images.
class ThemeFolderImages {
 public:
  explicit ThemeFolderImages(std::string pluginFolder);
  const std::string& themeFolder() const { return themeFolder_; }
  std::string pathFor(std::string_view imageName) const;

 private:
  std::string pluginFolder_;
  std::string themeFolder_;
};

// The file-checking form (Lumisnap): each image falls back to Default on its own.
std::string themeImageFilePath(std::string_view pluginFolder, std::string_view imageName);

}  // namespace kg::plugin

#include <Foundation/NSLog.h>
#include <Shared/Paths.h>

namespace kg::shared {

std::string pluginsFolder() {
  return NSStringWithFormat(kPluginsFolderFormat, kSupportFolder);
}

std::string themesFolder() {
  return NSStringWithFormat(kThemesFolderFormat, kSupportFolder);
}

std::string bundlePathForPlugin(std::string_view name) {
  return NSStringWithFormat(kBundlePathFormat, pluginsFolder(), std::string(name));
}

}  // namespace kg::shared

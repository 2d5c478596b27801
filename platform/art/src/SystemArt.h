#pragma once
// Images of the system outside the themes: widget backgrounds, plugin icons
// and the settings program's pictures.
#include <filesystem>
#include <set>
#include <string>

namespace kg::art {

void writeWidgetBackgrounds(const std::filesystem::path& payloadRoot);
// Icons only for the plugin bundles the build makes: an icon alone would make a
// folder that registers as a plugin without code.
void writePluginIcons(const std::filesystem::path& payloadRoot,
                      const std::set<std::string>& plugins);
void writeSettingsProgramImages(const std::filesystem::path& payloadRoot);

}  // namespace kg::art

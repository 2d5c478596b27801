#pragma once
// Images of the system outside the themes: widget backgrounds, plugin icons
// and the settings program's pictures.
#include <filesystem>

namespace kg::art {

void writeWidgetBackgrounds(const std::filesystem::path& payloadRoot);
void writePluginIcons(const std::filesystem::path& payloadRoot);
void writeSettingsProgramImages(const std::filesystem::path& payloadRoot);

}  // namespace kg::art

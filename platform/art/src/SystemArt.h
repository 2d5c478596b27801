#pragma once
// The system's own images: the backgrounds of the Notification Center widgets,
// and SpringBoard's wallpaper, linen and grabber.
#include <filesystem>

namespace kg::art {

void writeWidgetBackgrounds(const std::filesystem::path& payloadRoot);
void writeSpringBoardArt(const std::filesystem::path& payloadRoot);

}  // namespace kg::art

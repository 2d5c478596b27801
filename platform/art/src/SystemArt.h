#pragma once
// The system's own images: the backgrounds of the Notification Center widgets.
#include <filesystem>

namespace kg::art {

void writeWidgetBackgrounds(const std::filesystem::path& payloadRoot);

}  // namespace kg::art

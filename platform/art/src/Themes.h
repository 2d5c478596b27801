#pragma once
// The themes that ship: their description, preview and button images.
#include <filesystem>

namespace kg::art {

// Writes every shipped theme folder under the payload root.
void writeThemes(const std::filesystem::path& payloadRoot);

}  // namespace kg::art

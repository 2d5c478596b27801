#pragma once
#include <filesystem>
#include <optional>

namespace kg::themecheck {

struct PixelSize {
  unsigned width = 0;
  unsigned height = 0;
  bool operator==(const PixelSize&) const = default;
};

// The size a PNG file's header gives; nothing for a file that is not a PNG.
std::optional<PixelSize> pngSize(const std::filesystem::path& file);

}  // namespace kg::themecheck

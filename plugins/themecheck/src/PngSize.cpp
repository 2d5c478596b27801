#include "PngSize.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace kg::themecheck {

std::optional<PixelSize> pngSize(const std::filesystem::path& file) {
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::array<unsigned char, 24> header{};
  std::ifstream in(file, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) return std::nullopt;
  if (std::memcmp(header.data(), kSignature, 8) != 0 ||
      std::memcmp(header.data() + 12, "IHDR", 4) != 0)
    return std::nullopt;
  auto big = [&](std::size_t at) {
    return (std::uint32_t{header[at]} << 24) | (std::uint32_t{header[at + 1]} << 16) |
           (std::uint32_t{header[at + 2]} << 8) | header[at + 3];
  };
  return PixelSize{big(16), big(20)};
}

}  // namespace kg::themecheck

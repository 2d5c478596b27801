#pragma once
// JPEG bytes of a cairo ARGB32 picture, through libjpeg.
#include <cstdint>
#include <vector>

namespace kg::render {

// Empty when the encoder fails.
std::vector<std::uint8_t> encodeJPEG(const unsigned char* argb, int width, int height, int stride,
                                     int quality);

}  // namespace kg::render

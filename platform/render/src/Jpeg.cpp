/*
 * Compresses a cairo picture to JPEG in memory, row by row. A libjpeg error jumps back into
 * encodeJPEG, which then skips to the shared cleanup and returns an empty vector.
 */
#include <KGRender/Jpeg.h>

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

namespace kg::render {
namespace {

struct Failing {
  // Has to stay the first member: leave gets a pointer to the manager and casts it to the whole
  // struct.
  jpeg_error_mgr manager;
  std::jmp_buf back;
};

// libjpeg ends the process on an error unless the handler leaves.
[[noreturn]] void leave(j_common_ptr info) {
  std::longjmp(reinterpret_cast<Failing*>(info->err)->back, 1);
}

}  // namespace

std::vector<std::uint8_t> encodeJPEG(const unsigned char* argb, int width, int height, int stride,
                                     int quality) {
  jpeg_compress_struct info{};
  Failing failing{};
  info.err = jpeg_std_error(&failing.manager);
  failing.manager.error_exit = leave;
  unsigned char* bytes = nullptr;
  unsigned long size = 0;
  // Made before setjmp, as is out, so that a jump back does not skip their destructors.
  std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
  std::vector<std::uint8_t> out;
  if (setjmp(failing.back) == 0) {
    jpeg_create_compress(&info);
    // With a null buffer and size 0 libjpeg allocates the output with malloc and grows it, hence
    // std::free at the end.
    jpeg_mem_dest(&info, &bytes, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
      // Cairo keeps each pixel as one native-endian 32-bit word, alpha on top.
      auto* pixels = reinterpret_cast<const std::uint32_t*>(argb + info.next_scanline * stride);
      for (int x = 0; x < width; ++x) {
        // The alpha byte is dropped. Cairo's colours are already multiplied by alpha, so
        // see-through parts come out as if over black: 0x80800000, half-transparent red, becomes
        // (128, 0, 0).
        row[3 * x] = static_cast<unsigned char>(pixels[x] >> 16);
        row[3 * x + 1] = static_cast<unsigned char>(pixels[x] >> 8);
        row[3 * x + 2] = static_cast<unsigned char>(pixels[x]);
      }
      JSAMPROW rows[] = {row.data()};
      jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    // Filled after the finish call, so an error on the way leaves the result empty.
    out.assign(bytes, bytes + size);
  }
  jpeg_destroy_compress(&info);
  std::free(bytes);
  return out;
}

}  // namespace kg::render

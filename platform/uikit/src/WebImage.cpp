#include "WebImage.h"

#include <csetjmp>
#include <cstdio>
// jpeglib needs FILE and size_t declared first.
#include <jpeglib.h>

namespace kg::ui {
namespace {

constexpr unsigned kMaxSide = 4096;

struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

void failJpeg(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// Into `bitmap`, whose storage is made before any jump can happen; false
// for bytes that are no JPEG or one too large.
bool decodeJpeg(std::span<const std::uint8_t> data, Bitmap& bitmap, std::vector<JSAMPLE>& row) {
  jpeg_decompress_struct info;
  JpegError error;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = failJpeg;
  error.manager.output_message = [](j_common_ptr) {};
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
  jpeg_read_header(&info, TRUE);
  if (info.image_width == 0 || info.image_height == 0 || info.image_width > kMaxSide ||
      info.image_height > kMaxSide) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  bitmap.width = static_cast<int>(info.output_width);
  bitmap.height = static_cast<int>(info.output_height);
  bitmap.stride = bitmap.width * 4;
  bitmap.data.resize(static_cast<std::size_t>(bitmap.stride) * bitmap.height);
  row.resize(static_cast<std::size_t>(info.output_width) * 3);
  while (info.output_scanline < info.output_height) {
    JSAMPROW rows[1] = {row.data()};
    unsigned y = info.output_scanline;
    jpeg_read_scanlines(&info, rows, 1);
    auto* out = reinterpret_cast<std::uint32_t*>(bitmap.data.data() + y * bitmap.stride);
    for (unsigned x = 0; x < info.output_width; ++x) {
      out[x] = 0xff000000u | (std::uint32_t{row[x * 3]} << 16) |
               (std::uint32_t{row[x * 3 + 1]} << 8) | row[x * 3 + 2];
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

std::shared_ptr<UIImage> webImageFromData(std::span<const std::uint8_t> data) {
  if (data.size() > 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff) {
    auto bitmap = std::make_shared<Bitmap>();
    std::vector<JSAMPLE> row;
    if (!decodeJpeg(data, *bitmap, row)) return nullptr;
    return UIImage::imageWithBitmap(std::move(bitmap), 1);
  }
  return UIImage::imageWithData(data);
}

}  // namespace kg::ui

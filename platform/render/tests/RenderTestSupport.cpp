/*
 * Turns PNG data and cairo drawings into forms the tests can handle. A PNG, from memory or from a
 * file, becomes a cairo surface, which fromSurface redraws into one known pixel format and copies
 * into a packed array that at() reads. In the other direction drawnImage runs a paint callback on
 * a surface and copies the result into a UIImage. Surfaces are freed before the functions return,
 * so results hold their own copies.
 */
#include "RenderTestSupport.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace kg::render::test {

// Takes ownership of the surface and destroys it on both paths. A surface in an error state yields
// empty Pixels, so callers need no check of their own.
Pixels Pixels::fromSurface(cairo_surface_t* surface) {
  Pixels pixels;
  if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
    cairo_surface_t* argb =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(surface),
                                   cairo_image_surface_get_height(surface));
    cairo_t* cr = cairo_create(argb);
    cairo_set_source_surface(cr, surface, 0, 0);
    // SOURCE replaces the target pixels, alpha included, instead of blending onto them.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(argb);
    pixels.width_ = cairo_image_surface_get_width(argb);
    pixels.height_ = cairo_image_surface_get_height(argb);
    const int stride = cairo_image_surface_get_stride(argb);
    const unsigned char* data = cairo_image_surface_get_data(argb);
    pixels.argb_.resize(static_cast<std::size_t>(pixels.width_) * pixels.height_);
    for (int y = 0; y < pixels.height_; ++y) {
      // Rows are copied one by one because cairo's stride may be wider than the row's pixels.
      std::memcpy(&pixels.argb_[static_cast<std::size_t>(y) * pixels.width_],
                  data + static_cast<std::size_t>(y) * stride,
                  static_cast<std::size_t>(pixels.width_) * 4);
    }
    cairo_surface_destroy(argb);
  }
  cairo_surface_destroy(surface);
  return pixels;
}

Pixels Pixels::decode(const std::vector<std::uint8_t>& png) {
  struct Reader {
    const std::vector<std::uint8_t>* bytes;
    std::size_t at = 0;
  } reader{&png};
  auto read = [](void* closure, unsigned char* out, unsigned int length) {
    auto* r = static_cast<Reader*>(closure);
    // Running out of bytes puts the surface in an error state, which ends as empty Pixels.
    if (r->at + length > r->bytes->size()) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, r->bytes->data() + r->at, length);
    r->at += length;
    return CAIRO_STATUS_SUCCESS;
  };
  return fromSurface(cairo_image_surface_create_from_png_stream(read, &reader));
}

Pixels Pixels::load(const std::string& path) {
  return fromSurface(cairo_image_surface_create_from_png(path.c_str()));
}

Pixel Pixels::at(int x, int y) const {
  const std::uint32_t v = argb_.at(static_cast<std::size_t>(y) * width_ + x);
  Pixel p;
  p.a = static_cast<int>(v >> 24);
  auto straight = [&](std::uint32_t c) {
    // Undoes cairo's premultiplication: 64 stored at alpha 128 is 127.5, rounded to 128. Alpha 0
    // would divide by zero, so it gives 0.
    return p.a == 0 ? 0 : static_cast<int>(std::lround(c * 255.0 / p.a));
  };
  p.r = straight((v >> 16) & 0xff);
  p.g = straight((v >> 8) & 0xff);
  p.b = straight(v & 0xff);
  return p;
}

std::shared_ptr<UIImage> drawnImage(double width, double height, double scale,
                                    const std::function<void(cairo_t*)>& paint) {
  const int pw = static_cast<int>(std::lround(width * scale));
  const int ph = static_cast<int>(std::lround(height * scale));
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, scale, scale);
  paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  auto bitmap = std::make_shared<kg::ui::Bitmap>();
  bitmap->width = pw;
  bitmap->height = ph;
  bitmap->stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  // Copied because the surface, which owns the data, is destroyed next.
  bitmap->data.assign(data, data + static_cast<std::size_t>(bitmap->stride) * ph);
  cairo_surface_destroy(surface);
  return UIImage::imageWithBitmap(bitmap, scale);
}

}  // namespace kg::render::test

/*
 * Converts the toolkit's images, colours and rectangles into what the cairo painting functions
 * take. An ImageSurface copies an image's pixels into a cairo surface it owns, and the Bitmap it
 * hands out is valid while that object lives. An image that yields no surface gives a null one,
 * which the bitmap functions take as nothing to draw.
 */
#include "Images.h"

#include <algorithm>
#include <cstring>

namespace kg::render {

ImageSurface::ImageSurface(const UIImage& image) : scale_(image.scale()) {
  const kg::ui::Bitmap& pixels = image.bitmap();
  if (pixels.width <= 0 || pixels.height <= 0) return;
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, pixels.width);
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels.width, pixels.height);
  // The last row needs its pixels but not its padding: 3 x 2 pixels with a stride of 16 take 16 +
  // 12 = 28 bytes. With less data the copy below would read past the end.
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS ||
      pixels.data.size() < static_cast<std::size_t>(pixels.stride) * (pixels.height - 1) +
                               static_cast<std::size_t>(pixels.width) * 4) {
    cairo_surface_destroy(surface_);
    surface_ = nullptr;
    return;
  }
  cairo_surface_flush(surface_);
  unsigned char* out = cairo_image_surface_get_data(surface_);
  const int outStride = cairo_image_surface_get_stride(surface_);
  for (int row = 0; row < pixels.height; ++row) {
    // Copied row by row because the image's stride may differ from the one cairo chose.
    std::memcpy(out + static_cast<std::size_t>(row) * outStride,
                pixels.data.data() + static_cast<std::size_t>(row) * pixels.stride,
                static_cast<std::size_t>(std::min(stride, pixels.width * 4)));
  }
  // Tells cairo that the pixels were changed behind its back, so nothing cached from before is
  // used.
  cairo_surface_mark_dirty(surface_);
}

ImageSurface::~ImageSurface() {
  if (surface_) cairo_surface_destroy(surface_);
}

RGBA rgba(const UIColor& c) {
  return {c.red(), c.green(), c.blue(), c.alpha()};
}

Box box(const CGRect& r) {
  return {r.origin.x, r.origin.y, r.size.width, r.size.height};
}

void drawImage(cairo_t* cr, const UIImage& image, const CGRect& frame, double alpha) {
  ImageSurface surface(image);
  if (image.isResizable()) {
    const UIEdgeInsets& caps = image.capInsets();
    drawStretched(cr, surface.bitmap(), {caps.top, caps.left, caps.bottom, caps.right}, box(frame),
                  alpha);
  } else {
    drawBitmap(cr, surface.bitmap(), box(frame), alpha);
  }
}

void fillWithColor(cairo_t* cr, const UIColor& color, const Box& area) {
  if (const auto& pattern = color.patternImage()) {
    ImageSurface surface(*pattern);
    cairo_save(cr);
    // The path becomes the clip, so tiles filling the rectangular area keep to the shape, such as
    // rounded corners.
    cairo_clip(cr);
    fillWithTiles(cr, surface.bitmap(), area);
    cairo_restore(cr);
    return;
  }
  setSource(cr, rgba(color));
  cairo_fill(cr);
}

}  // namespace kg::render

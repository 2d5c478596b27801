#include <KGRender/Renderer.h>
#include <UIKit/UIView.h>
#include <cairo.h>

#include <cmath>
#include <fstream>

#include "Paint.h"
#include "ViewPainter.h"

namespace kg::render {

namespace {
constexpr double kMaxPixels = 32767;
}  // namespace

std::vector<std::uint8_t> renderPNG(const UIView& view, double scale) {
  const CGSize size = view.frame().size;
  const double pixelWidth = std::ceil(size.width * scale - 1e-9);
  const double pixelHeight = std::ceil(size.height * scale - 1e-9);
  // Also refuses NaN and sizes past what an image surface can hold.
  if (!(scale > 0) || !(pixelWidth >= 1 && pixelWidth <= kMaxPixels) ||
      !(pixelHeight >= 1 && pixelHeight <= kMaxPixels)) {
    return {};
  }
  const int width = static_cast<int>(pixelWidth);
  const int height = static_cast<int>(pixelHeight);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  std::vector<std::uint8_t> png;
  if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    // Layout the toolkit still owes the tree happens before it is drawn.
    const_cast<UIView&>(view).layoutIfNeeded();
    ViewPainter(cr).drawTree(view);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    auto append = [](void* closure, const unsigned char* data, unsigned int length) {
      auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
      out->insert(out->end(), data, data + length);
      return CAIRO_STATUS_SUCCESS;
    };
    if (cairo_surface_write_to_png_stream(surface, append, &png) != CAIRO_STATUS_SUCCESS) {
      png.clear();
    }
  }
  cairo_surface_destroy(surface);
  return png;
}

std::vector<std::string> textsCutShort(const UIView& view) {
  std::vector<std::string> cut;
  CutTextRecorder recorder(cut);
  renderPNG(view, 1);
  return cut;
}

bool writePNG(const UIView& view, const std::string& hostFilePath, double scale,
              std::string* error) {
  auto fail = [&](std::string reason) {
    if (error) *error = std::move(reason);
    return false;
  };
  const std::vector<std::uint8_t> png = renderPNG(view, scale);
  if (png.empty()) return fail("nothing to draw: the view is empty or the scale is not positive");
  std::ofstream out(hostFilePath, std::ios::binary | std::ios::trunc);
  if (!out) return fail("cannot open " + hostFilePath + " for writing");
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  out.close();
  if (!out) return fail("cannot write " + hostFilePath);
  return true;
}

}  // namespace kg::render

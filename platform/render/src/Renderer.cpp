/*
 * Turns a view tree into PNG or JPEG bytes, or into a file on disk. The public functions lead into
 * render(), which sizes an image surface in pixels, scales the cairo context so that painting
 * stays in points, has ViewPainter draw the tree and passes the surface to encode(). Failure
 * travels as an empty byte vector, which write() turns into a refused outcome.
 */
#include <KGRender/Renderer.h>
#include <UIKit/UIView.h>
#include <cairo.h>

#include <cctype>
#include <cmath>
#include <fstream>

#include <KGRender/Jpeg.h>
#include "Paint.h"
#include "ViewPainter.h"

namespace kg::render {

namespace {
constexpr double kMaxPixels = 32767;
constexpr int kJpegQuality = 90;

enum class Format { PNG, JPEG };

std::vector<std::uint8_t> encode(cairo_surface_t* surface, Format format) {
  std::vector<std::uint8_t> bytes;
  if (format == Format::JPEG) {
    return encodeJPEG(cairo_image_surface_get_data(surface), cairo_image_surface_get_width(surface),
                      cairo_image_surface_get_height(surface),
                      cairo_image_surface_get_stride(surface), kJpegQuality);
  }
  auto append = [](void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
  };
  // A failure part way may leave some bytes behind; they are dropped so that callers can take an
  // empty result as the one sign of failure.
  if (cairo_surface_write_to_png_stream(surface, append, &bytes) != CAIRO_STATUS_SUCCESS) {
    bytes.clear();
  }
  return bytes;
}

std::vector<std::uint8_t> render(const UIView& view, double scale, Format format) {
  const CGSize size = view.frame().size;
  // Taking off 1e-9 keeps floating-point noise from adding a pixel: 100 * 1.1 gives slightly more
  // than 110 and still yields 110, while 100.5 rounds up to 101.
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
    // The JPEG path reads the surface's memory directly, so pending drawing has to reach it first.
    cairo_surface_flush(surface);
    png = encode(surface, format);
  }
  // Cairo returns an error surface rather than null when creation fails, so this release is due on
  // both paths.
  cairo_surface_destroy(surface);
  return png;
}

kg::Outcome write(const std::vector<std::uint8_t>& bytes, const std::string& hostFilePath) {
  using kg::Outcome;
  if (bytes.empty())
    return Outcome::refused("nothing to draw: the view is empty or the scale is not positive");
  std::ofstream out(hostFilePath, std::ios::binary | std::ios::trunc);
  if (!out) return Outcome::refused("cannot open " + hostFilePath + " for writing");
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // Closing pushes out buffered bytes, so a write that fails only then is still caught by the
  // check below.
  out.close();
  if (!out) return Outcome::refused("cannot write " + hostFilePath);
  return Outcome::done();
}

}  // namespace

std::vector<std::uint8_t> renderPNG(const UIView& view, double scale) {
  return render(view, scale, Format::PNG);
}

std::vector<std::uint8_t> renderJPEG(const UIView& view, double scale) {
  return render(view, scale, Format::JPEG);
}

std::vector<std::string> textsCutShort(const UIView& view) {
  std::vector<std::string> cut;
  // The picture is thrown away; the run matters only for the texts drawText reports while this
  // recorder lives.
  CutTextRecorder recorder(cut);
  renderPNG(view, 1);
  return cut;
}

kg::Outcome writePNG(const UIView& view, const std::string& hostFilePath, double scale) {
  return write(renderPNG(view, scale), hostFilePath);
}

kg::Outcome writePicture(const UIView& view, const std::string& hostFilePath, double scale) {
  // The lower-cased copy only decides the format, so "Photo.JPG" becomes a JPEG and the file keeps
  // its spelling.
  std::string name = hostFilePath;
  for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (name.ends_with(".jpg") || name.ends_with(".jpeg")) {
    return write(renderJPEG(view, scale), hostFilePath);
  }
  if (name.ends_with(".png")) return writePNG(view, hostFilePath, scale);
  return kg::Outcome::refused("its name ends in neither .png nor .jpg");
}

}  // namespace kg::render

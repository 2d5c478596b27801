/*
 * Implements the drawing surface, the file writing and the rounded rectangle path that the art
 * programs share. A Canvas owns a cairo image surface and a context scaled to points; encodePNG
 * turns its pixels into bytes, and writeIfChanged puts such bytes or a text on disk. Failures to
 * encode or write are thrown as exceptions.
 */
#include <KGArt/Canvas.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace kg::art {

Canvas::Canvas(double widthPoints, double heightPoints, double scale)
    : width_(widthPoints), height_(heightPoints) {
  // Rounds to the nearest whole pixel: 29 points at scale 2 give 58, and 14.5 pixels would give
  // 15.
  const int pw = static_cast<int>(std::lround(widthPoints * scale));
  const int ph = static_cast<int>(std::lround(heightPoints * scale));
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
  cr_ = cairo_create(surface_);
  cairo_scale(cr_, scale, scale);
}

Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

std::vector<unsigned char> Canvas::encodePNG() const {
  std::vector<unsigned char> bytes;
  // Completes any pending drawing before the pixels are read.
  cairo_surface_flush(surface_);
  // cairo takes a plain function pointer, so the lambda captures nothing and reaches the vector
  // through the closure argument. It may be called many times, each call adding a piece.
  auto append = [](void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<unsigned char>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
  };
  if (cairo_surface_write_to_png_stream(surface_, append, &bytes) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("cannot encode PNG");
  }
  return bytes;
}

namespace {

template <class Bytes>
void writeBytesIfChanged(const std::filesystem::path& path, const Bytes& bytes) {
  {
    // A file that cannot be opened, such as one not yet made, counts as changed and is written.
    std::ifstream in(path, std::ios::binary);
    if (in) {
      std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      // The sizes are compared first because std::equal takes no end for the second range and
      // would read past a shorter one.
      if (old.size() == bytes.size() &&
          std::equal(old.begin(), old.end(), bytes.begin(), [](char a, auto b) {
            // Both sides are made unsigned, since a signed char holding 0xFF would compare as -1
            // against 255.
            return static_cast<unsigned char>(a) == static_cast<unsigned char>(b);
          })) {
        return;
      }
    }
  }
  std::filesystem::create_directories(path.parent_path());
  std::filesystem::path temporary = path;
  // The temporary file sits beside its target, as in "a.png.tmp", so the rename stays within one
  // directory.
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + temporary.string());
  }
  // Runs after the block above has closed the stream, so the buffered bytes are written out before
  // the file takes its final name.
  std::filesystem::rename(temporary, path);
}

}  // namespace

void writeIfChanged(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
  writeBytesIfChanged(path, bytes);
}

void writeIfChanged(const std::filesystem::path& path, const std::string& text) {
  writeBytesIfChanged(path, text);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
  // Limits the radius to half the shorter side, so the arcs cannot overlap: a 10 x 4 box asked for
  // radius 5 gets 2.
  radius = std::min({radius, w / 2, h / 2});
  // Keeps cairo from joining the first arc to whatever point the path had reached. The arcs then
  // run clockwise from the top right, and cairo adds the straight sides between them.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - radius, y + radius, radius, -M_PI / 2, 0);
  cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, M_PI / 2);
  cairo_arc(cr, x + radius, y + h - radius, radius, M_PI / 2, M_PI);
  cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

}  // namespace kg::art

#pragma once
// A drawing surface of a size in points at a pixel scale, written out as PNG.
#include <cairo.h>

#include <filesystem>
#include <string>
#include <vector>

namespace kg::art {

class Canvas {
 public:
  Canvas(double widthPoints, double heightPoints, double scale);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // Drawing happens in points; the pixel scale is already applied.
  cairo_t* cr() const { return cr_; }
  double width() const { return width_; }
  double height() const { return height_; }

  std::vector<unsigned char> encodePNG() const;

 private:
  double width_;
  double height_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

// Writes the file only when its bytes change, so rebuilding leaves an
// unchanged payload untouched; the write goes through a temporary file and a
// rename so that no reader sees half an image.
void writeIfChanged(const std::filesystem::path& path, const std::vector<unsigned char>& bytes);
void writeIfChanged(const std::filesystem::path& path, const std::string& text);

// Common path pieces.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);

}  // namespace kg::art

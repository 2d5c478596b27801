#pragma once
// Helpers for the renderer's tests and benchmark: decoded pixels and images
// drawn in code.
#include <UIKit/UIImage.h>
#include <cairo.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kg::render::test {

struct Pixel {
  int r = 0, g = 0, b = 0, a = 0;  // straight (not premultiplied), 0..255
};

class Pixels {
 public:
  // Empty when the bytes are no PNG.
  static Pixels decode(const std::vector<std::uint8_t>& png);
  static Pixels load(const std::string& path);

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0; }
  Pixel at(int x, int y) const;

 private:
  static Pixels fromSurface(cairo_surface_t* surface);
  int width_ = 0, height_ = 0;
  std::vector<std::uint32_t> argb_;
};

// An image `width` x `height` points at `scale`, drawn by `paint` in points.
std::shared_ptr<UIImage> drawnImage(double width, double height, double scale,
                                    const std::function<void(cairo_t*)>& paint);

}  // namespace kg::render::test

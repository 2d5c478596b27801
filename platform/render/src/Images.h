#pragma once
// Bridges the toolkit's images and colours to cairo.
#include <UIKit/UIColor.h>
#include <UIKit/UIImage.h>
#include <cairo.h>

#include <memory>

#include "Paint.h"

namespace kg::render {

// A cairo surface over an image's pixels, alive as long as this object.
class ImageSurface {
 public:
  explicit ImageSurface(const UIImage& image);
  ~ImageSurface();
  ImageSurface(const ImageSurface&) = delete;
  ImageSurface& operator=(const ImageSurface&) = delete;

  Bitmap bitmap() const { return {surface_, scale_}; }

 private:
  cairo_surface_t* surface_ = nullptr;
  double scale_ = 1;
};

RGBA rgba(const UIColor& color);
Box box(const CGRect& rect);

// Draws the image in `frame`: stretched between its caps when resizable,
// otherwise scaled to fill.
void drawImage(cairo_t* cr, const UIImage& image, const CGRect& frame, double alpha = 1);

// Fills the path already set on `cr` with the colour; a pattern colour tiles
// its image from the area's top-left corner.
void fillWithColor(cairo_t* cr, const UIColor& color, const Box& area);

}  // namespace kg::render

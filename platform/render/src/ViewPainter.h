#pragma once
// Walks a view tree and draws each visible view: background, drawRect,
// subviews, border, with alpha, rounded corners and clipping.
#include <UIKit/UIView.h>
#include <cairo.h>

namespace kg::render {

class ViewPainter {
 public:
  explicit ViewPainter(cairo_t* cr) : cr_(cr) {}

  // Draws the view with its top-left corner at the current origin.
  void drawTree(const UIView& view);

 private:
  void drawView(const UIView& view);
  void drawBody(const UIView& view);
  void drawBorder(const UIView& view);

  cairo_t* cr_;
};

}  // namespace kg::render

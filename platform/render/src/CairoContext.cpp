#include "CairoContext.h"

#include "Images.h"

namespace kg::render {

RGBA CairoContext::rgba(const UIColor& color) {
  return {color.red(), color.green(), color.blue(), color.alpha()};
}

void CairoContext::tracePath(const UIBezierPath& path) {
  cairo_new_path(cr_);
  for (const auto& e : path.elements()) {
    switch (e.kind) {
      case UIBezierPath::Element::MoveTo:
        cairo_move_to(cr_, e.point.x, e.point.y);
        break;
      case UIBezierPath::Element::LineTo:
        cairo_line_to(cr_, e.point.x, e.point.y);
        break;
      case UIBezierPath::Element::Close:
        cairo_close_path(cr_);
        break;
      case UIBezierPath::Element::Rect:
        cairo_rectangle(cr_, e.rect.origin.x, e.rect.origin.y, e.rect.size.width,
                        e.rect.size.height);
        break;
      case UIBezierPath::Element::RoundedRect:
        roundedRectPath(cr_,
                        {e.rect.origin.x, e.rect.origin.y, e.rect.size.width, e.rect.size.height},
                        e.cornerRadius);
        break;
    }
  }
}

void CairoContext::fillPath(const UIBezierPath& path) {
  tracePath(path);
  cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
  if (fillPattern_) {
    // A pattern repeats from the top-left corner of what it fills.
    ImageSurface tiles(*fillPattern_);
    double x0, y0, x1, y1;
    cairo_path_extents(cr_, &x0, &y0, &x1, &y1);
    cairo_save(cr_);
    cairo_clip(cr_);
    fillWithTiles(cr_, tiles.bitmap(), {x0, y0, x1 - x0, y1 - y0});
    cairo_restore(cr_);
    return;
  }
  setSource(cr_, fill_);
  cairo_fill(cr_);
}

void CairoContext::strokePath(const UIBezierPath& path) {
  tracePath(path);
  setSource(cr_, stroke_);
  cairo_set_line_width(cr_, lineWidth_);
  cairo_stroke(cr_);
}

}  // namespace kg::render

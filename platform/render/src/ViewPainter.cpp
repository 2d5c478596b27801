#include "ViewPainter.h"

#include <UIKit/UIScrollView.h>

#include "CairoContext.h"
#include "Images.h"

namespace kg::render {

namespace {

bool isVisible(const UIView& view) {
  return !view.isHidden() && view.alpha() > 0;
}

// A scroll view always shows only what lies inside it.
bool clipsContent(const UIView& view) {
  return view.clipsToBounds() || dynamic_cast<const UIScrollView*>(&view);
}

// Whether `frame` (in the current coordinates) misses the area still drawn.
bool outsideClip(cairo_t* cr, const CGRect& frame) {
  double x0, y0, x1, y1;
  cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
  return frame.origin.x >= x1 || frame.origin.y >= y1 || frame.origin.x + frame.size.width <= x0 ||
         frame.origin.y + frame.size.height <= y0;
}

}  // namespace

void ViewPainter::drawTree(const UIView& view) {
  if (!isVisible(view)) return;
  cairo_save(cr_);
  drawBody(view);
  cairo_restore(cr_);
}

void ViewPainter::drawView(const UIView& view) {
  if (!isVisible(view)) return;
  // Subviews of a view that does not clip may lie outside it, so only a
  // clipping view can be skipped by its frame alone.
  if (clipsContent(view) && outsideClip(cr_, view.frame())) return;
  cairo_save(cr_);
  cairo_translate(cr_, view.frame().origin.x, view.frame().origin.y);
  drawBody(view);
  cairo_restore(cr_);
}

void ViewPainter::drawBody(const UIView& view) {
  const bool translucent = view.alpha() < 1;
  if (translucent) cairo_push_group(cr_);

  const CGSize size = view.frame().size;
  const Box own{0, 0, size.width, size.height};
  const double radius = view.layer()->cornerRadius();
  if (clipsContent(view)) {
    roundedRectPath(cr_, own, radius);
    cairo_clip(cr_);
  }
  if (const auto& background = view.backgroundColor(); background && view.drawsBackgroundColor()) {
    roundedRectPath(cr_, own, radius);
    fillWithColor(cr_, *background, own);
  }

  // Not clipped to the bounds unless the view clips: a label's text may
  // reach a point past them.
  const CGPoint origin = view.bounds().origin;
  cairo_save(cr_);
  cairo_translate(cr_, -origin.x, -origin.y);
  {
    CairoContext context(cr_);
    const_cast<UIView&>(view).drawRect(context, view.bounds());
  }
  cairo_restore(cr_);

  cairo_save(cr_);
  cairo_translate(cr_, -origin.x, -origin.y);
  for (const auto& subview : view.subviews()) {
    if (!view.drawsSubview(*subview)) drawView(*subview);
  }
  cairo_restore(cr_);

  drawBorder(view);
  if (translucent) {
    cairo_pop_group_to_source(cr_);
    cairo_paint_with_alpha(cr_, view.alpha());
  }
}

void ViewPainter::drawBorder(const UIView& view) {
  const CALayer& layer = *view.layer();
  const double width = layer.borderWidth();
  if (width <= 0) return;
  const CGSize size = view.frame().size;
  // The border lies inside the bounds, as the layer draws it.
  roundedRectPath(cr_, {width / 2, width / 2, size.width - width, size.height - width},
                  std::max(layer.cornerRadius() - width / 2, 0.0));
  setSource(cr_, rgba(*layer.borderColor()));
  cairo_set_line_width(cr_, width);
  cairo_stroke(cr_);
}

}  // namespace kg::render

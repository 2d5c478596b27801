/*
 * Draws a spinner of twelve fading spokes and ties its visibility to whether it is running.
 * Starting and stopping set one flag, and the hide-when-stopped setting decides whether that flag
 * also changes the hidden state. Drawing tests both again, so a stopped indicator that should hide
 * paints nothing even if something else unhides it.
 */
#include <KGUIKit/DrawingContext.h>
#include <KGUIKit/Dump.h>
#include <UIKit/UIActivityIndicatorView.h>

#include <algorithm>
#include <cmath>

bool UIActivityIndicatorView::initWithFrame(const CGRect& frame) {
  if (!UIView::initWithFrame(frame)) return false;
  setHidden(true);
  return true;
}

bool UIActivityIndicatorView::initWithActivityIndicatorStyle(UIActivityIndicatorViewStyle style) {
  double side = style == UIActivityIndicatorViewStyleWhiteLarge ? 37 : 20;
  if (!initWithFrame(CGRectMake(0, 0, side, side))) return false;
  style_ = style;
  return true;
}

void UIActivityIndicatorView::startAnimating() {
  animating_ = true;
  if (hidesWhenStopped_) setHidden(false);
}

void UIActivityIndicatorView::stopAnimating() {
  animating_ = false;
  if (hidesWhenStopped_) setHidden(true);
}

void UIActivityIndicatorView::setHidesWhenStopped(bool hides) {
  hidesWhenStopped_ = hides;
  // Turning the setting off changes nothing here: a view that is already hidden stays hidden.
  if (hides && !animating_) setHidden(true);
}

void UIActivityIndicatorView::drawRect(kg::ui::DrawingContext& context, const CGRect& rect) {
  if (!animating_ && hidesWhenStopped_) return;
  const kg::ui::RGBA color = style_ == UIActivityIndicatorViewStyleGray
                                 ? kg::ui::RGBA{0.45, 0.45, 0.45, 1}
                                 : kg::ui::RGBA{1, 1, 1, 1};
  const double cx = CGRectGetMidX(rect), cy = CGRectGetMidY(rect);
  const double outer = std::min(rect.size.width, rect.size.height) / 2;
  const double inner = outer * 0.48;
  context.saveGState();
  context.setLineCap(kCGLineCapRound);
  // The floor of 1 keeps spokes visible at small sizes. A 20 by 20 rect gives outer 10, so lines
  // are 2 wide and run from 4.8 to 9.2 out from the centre.
  context.setLineWidth(std::max(outer * 0.2, 1.0));
  for (int i = 0; i < 12; ++i) {
    // Spoke 0 points straight up and each step adds 30 degrees, so i = 3 gives angle 0, pointing
    // right.
    const double angle = -M_PI / 2 + i * M_PI / 6;
    // Fades from 1 at spoke 0 to about 0.22 at spoke 11.
    const double strength = 1.0 - i / 12.0 * 0.85;
    context.setStrokeColor(kg::ui::RGBA{color.r, color.g, color.b, color.a * strength});
    context.strokeLine({cx + inner * std::cos(angle), cy + inner * std::sin(angle)},
                       {cx + outer * 0.92 * std::cos(angle), cy + outer * 0.92 * std::sin(angle)});
  }
  context.restoreGState();
}

void UIActivityIndicatorView::dumpFields(kg::ui::DumpFields& fields) const {
  UIView::dumpFields(fields);
  fields.add("style", style_);
  fields.add("animating", animating_);
}

/*
 * Reduces drawing calls with plain colours, rectangles and lines to those that take a UIColor or a
 * path, so both kinds share one way to the context.
 */
#include <KGUIKit/DrawingContext.h>
#include <UIKit/UIBezierPath.h>
#include <UIKit/UIColor.h>

namespace kg::ui {

RGBA rgbaOf(const UIColor& color) {
  return {color.red(), color.green(), color.blue(), color.alpha()};
}

namespace {
UIColor plain(const RGBA& c) {
  UIColor color;
  color.initWithRed(c.r, c.g, c.b, c.a);
  return color;
}
}  // namespace

void DrawingContext::setFillColor(const RGBA& color) {
  setFillColor(plain(color));
}

void DrawingContext::setStrokeColor(const RGBA& color) {
  setStrokeColor(plain(color));
}

void DrawingContext::fillRect(const CGRect& rect) {
  fillPath(UIBezierPath::bezierPathWithRect(rect));
}

void DrawingContext::strokeRect(const CGRect& rect) {
  strokePath(UIBezierPath::bezierPathWithRect(rect));
}

// The path is left open; width and colour are whatever the context has set at the time.
void DrawingContext::strokeLine(const CGPoint& from, const CGPoint& to) {
  UIBezierPath path;
  path.moveToPoint(from);
  path.addLineToPoint(to);
  strokePath(path);
}

}  // namespace kg::ui

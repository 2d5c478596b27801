#include <KGUIKit/DrawingContext.h>
#include <UIKit/UIBezierPath.h>

namespace kg::ui {

void DrawingContext::fillRect(const CGRect& rect) {
  fillPath(UIBezierPath::bezierPathWithRect(rect));
}

void DrawingContext::strokeRect(const CGRect& rect) {
  strokePath(UIBezierPath::bezierPathWithRect(rect));
}

void DrawingContext::strokeLine(const CGPoint& from, const CGPoint& to) {
  UIBezierPath path;
  path.moveToPoint(from);
  path.addLineToPoint(to);
  strokePath(path);
}

}  // namespace kg::ui

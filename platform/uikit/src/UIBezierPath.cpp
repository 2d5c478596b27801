/*
 * Records a path as an ordered list of elements and leaves their geometry to the drawing context,
 * which receives the whole path on fill or stroke. Order matters, since a line starts where the
 * element before it ended.
 */
#include <KGUIKit/DrawingContext.h>
#include <UIKit/UIBezierPath.h>

UIBezierPath UIBezierPath::bezierPathWithRect(const CGRect& rect) {
  UIBezierPath path;
  path.elements_.push_back({Element::Rect, {}, rect, 0});
  return path;
}

UIBezierPath UIBezierPath::bezierPathWithRoundedRect(const CGRect& rect, double cornerRadius) {
  UIBezierPath path;
  path.elements_.push_back({Element::RoundedRect, {}, rect, cornerRadius});
  return path;
}

void UIBezierPath::moveToPoint(const CGPoint& point) {
  elements_.push_back({Element::MoveTo, point, {}, 0});
}

void UIBezierPath::addLineToPoint(const CGPoint& point) {
  elements_.push_back({Element::LineTo, point, {}, 0});
}

void UIBezierPath::addArcWithCenter(const CGPoint& center, double radius, double startAngle,
                                    double endAngle, bool clockwise) {
  // The element's point holds the centre here, and its radius field is the one that holds the
  // corner radius of a rounded rect.
  elements_.push_back({Element::Arc, center, {}, radius, startAngle, endAngle, clockwise});
}

void UIBezierPath::closePath() {
  elements_.push_back({Element::Close, {}, {}, 0});
}

void UIBezierPath::appendPath(const UIBezierPath& path) {
  elements_.insert(elements_.end(), path.elements_.begin(), path.elements_.end());
}

void UIBezierPath::fill(kg::ui::DrawingContext& context) const {
  context.fillPath(*this);
}

void UIBezierPath::stroke(kg::ui::DrawingContext& context) const {
  // The context keeps this width after the stroke; save its state around the call if the old width
  // matters.
  context.setLineWidth(lineWidth_);
  context.strokePath(*this);
}

#pragma once
// A path of lines, rectangles and rounded rectangles that a view's drawRect
// fills or strokes through its drawing context.
#include <UIKit/UIGeometry.h>

#include <vector>

namespace kg::ui {
class DrawingContext;
}

class UIBezierPath {
 public:
  struct Element {
    enum Kind { MoveTo, LineTo, Close, Rect, RoundedRect };
    Kind kind;
    CGPoint point;        // MoveTo, LineTo
    CGRect rect;          // Rect, RoundedRect
    double cornerRadius;  // RoundedRect
  };

  static UIBezierPath bezierPathWithRect(const CGRect& rect);
  static UIBezierPath bezierPathWithRoundedRect(const CGRect& rect, double cornerRadius);

  void moveToPoint(const CGPoint& point);
  void addLineToPoint(const CGPoint& point);
  void closePath();
  void appendPath(const UIBezierPath& path);

  // The line width used by stroke(); 1 unless set.
  double lineWidth() const { return lineWidth_; }
  void setLineWidth(double width) { lineWidth_ = width; }

  // With the context's current fill or stroke colour.
  void fill(kg::ui::DrawingContext& context) const;
  void stroke(kg::ui::DrawingContext& context) const;

  const std::vector<Element>& elements() const { return elements_; }
  bool isEmpty() const { return elements_.empty(); }

 private:
  std::vector<Element> elements_;
  double lineWidth_ = 1;
};

#pragma once
// A path of lines, arcs, rectangles and rounded rectangles that a view's drawRect
// fills or strokes through its drawing context.
#include <UIKit/UIGeometry.h>

#include <vector>

namespace kg::ui {
class DrawingContext;
}

class UIBezierPath {
 public:
  struct Element {
    enum Kind { MoveTo, LineTo, Close, Rect, RoundedRect, Arc };
    Kind kind;
    CGPoint point;        // MoveTo, LineTo; the centre of an Arc
    CGRect rect;          // Rect, RoundedRect
    double cornerRadius;  // RoundedRect; the radius of an Arc
    // Arc: angles in radians from the x axis towards the y axis (down).
    double startAngle = 0, endAngle = 0;
    bool clockwise = true;
  };

  static UIBezierPath bezierPathWithRect(const CGRect& rect);
  static UIBezierPath bezierPathWithRoundedRect(const CGRect& rect, double cornerRadius);

  void moveToPoint(const CGPoint& point);
  void addLineToPoint(const CGPoint& point);
  // Joined to the current point by a line, if there is one.
  void addArcWithCenter(const CGPoint& center, double radius, double startAngle, double endAngle,
                        bool clockwise);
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

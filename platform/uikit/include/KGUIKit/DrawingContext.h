#pragma once
// The drawing context handed to UIView::drawRect. Coordinates are the view's
// own (its bounds); the renderer has already moved the origin and clipped.
// Colours and line width stay as set until changed, for the rest of the
// drawRect call; the defaults are opaque black and 1.
#include <UIKit/UIBezierPath.h>
#include <UIKit/UIGeometry.h>

class UIColor;

namespace kg::ui {

class DrawingContext {
 public:
  virtual ~DrawingContext() = default;

  virtual void setFillColor(const UIColor& color) = 0;
  virtual void setStrokeColor(const UIColor& color) = 0;
  virtual void setLineWidth(double width) = 0;
  // Fills the closed areas of `path` with the fill colour (non-zero winding).
  virtual void fillPath(const UIBezierPath& path) = 0;
  // Strokes `path` with the stroke colour and the current line width.
  virtual void strokePath(const UIBezierPath& path) = 0;

  void fillRect(const CGRect& rect);
  void strokeRect(const CGRect& rect);
  void strokeLine(const CGPoint& from, const CGPoint& to);
};

}  // namespace kg::ui

#pragma once
// The drawing context of drawRect, drawing with cairo.
#include <KGUIKit/DrawingContext.h>
#include <UIKit/UIColor.h>
#include <UIKit/UIImage.h>
#include <cairo.h>

#include <memory>

#include "Paint.h"

namespace kg::render {

class CairoContext : public kg::ui::DrawingContext {
 public:
  explicit CairoContext(cairo_t* cr) : cr_(cr) {}

  void setFillColor(const UIColor& color) override {
    fill_ = rgba(color);
    fillPattern_ = color.patternImage();
  }
  void setStrokeColor(const UIColor& color) override { stroke_ = rgba(color); }
  void setLineWidth(double width) override { lineWidth_ = width; }
  void fillPath(const UIBezierPath& path) override;
  void strokePath(const UIBezierPath& path) override;

 private:
  static RGBA rgba(const UIColor& color);
  void tracePath(const UIBezierPath& path);

  cairo_t* cr_;
  RGBA fill_{0, 0, 0, 1};
  std::shared_ptr<UIImage> fillPattern_;
  RGBA stroke_{0, 0, 0, 1};
  double lineWidth_ = 1;
};

}  // namespace kg::render

/*
 * Declares the drawing context that carries a view's custom drawing to a cairo_t. The transform
 * and the clip live in cairo itself, while colours and line settings live in a State beside it.
 * Saving pushes both and restoring pops both, which keeps the two stacks at equal depth.
 */
#pragma once
// The drawing context of drawRect, drawing with cairo and pango.
#include <KGUIKit/DrawingContext.h>
#include <UIKit/UIColor.h>
#include <UIKit/UIImage.h>
#include <cairo.h>

#include <memory>
#include <vector>

#include "Paint.h"

namespace kg::render {

class CairoContext : public kg::ui::DrawingContext {
 public:
  explicit CairoContext(cairo_t* cr) : cr_(cr) {}
  // Restores what a drawRect saved and left unrestored.
  ~CairoContext() override;
  // A copy would hold the same saved levels, and both destructors would then restore them on the
  // one cairo_t.
  CairoContext(const CairoContext&) = delete;
  CairoContext& operator=(const CairoContext&) = delete;

  void saveGState() override;
  void restoreGState() override;
  // Goes straight to cairo, so it affects what is drawn afterwards and is undone by restoreGState
  // through cairo_restore.
  void translateCTM(double tx, double ty) override { cairo_translate(cr_, tx, ty); }
  void scaleCTM(double sx, double sy) override { cairo_scale(cr_, sx, sy); }
  void clipToPath(const UIBezierPath& path) override;

  using kg::ui::DrawingContext::setFillColor;
  using kg::ui::DrawingContext::setStrokeColor;
  void setFillColor(const UIColor& color) override;
  void setStrokeColor(const UIColor& color) override;
  void setLineWidth(double width) override { state_.lineWidth = width; }
  void setLineCap(CGLineCap cap) override { state_.cap = cap; }
  void setLineJoin(CGLineJoin join) override { state_.join = join; }

  void fillPath(const UIBezierPath& path) override;
  void strokePath(const UIBezierPath& path) override;
  void fillPathWithLinearGradient(const UIBezierPath& path, const CGPoint& start,
                                  const CGPoint& end, const kg::ui::RGBA& startColor,
                                  const kg::ui::RGBA& endColor) override;
  void drawImage(const UIImage& image, const CGRect& rect, double alpha) override;
  void drawText(const std::string& text, const kg::ui::TextStyle& style,
                const CGRect& rect) override;
  double textHeight(const std::string& text, const kg::ui::TextStyle& style, double width) override;
  double textWidth(const std::string& text, const kg::ui::TextStyle& style) override;
  void dimScreen(double alpha) override;

 private:
  // The part of the graphics state that cairo does not hold for us until a path is painted. A
  // fresh context starts with opaque black and a butt-capped, mitred line of width 1.
  struct State {
    RGBA fill{0, 0, 0, 1};
    std::shared_ptr<UIImage> fillPattern;
    RGBA stroke{0, 0, 0, 1};
    double lineWidth = 1;
    CGLineCap cap = kCGLineCapButt;
    CGLineJoin join = kCGLineJoinMiter;
  };
  void tracePath(const UIBezierPath& path);

  // Borrowed: it is not destroyed here and has to outlive this object, whose destructor may still
  // call cairo_restore on it.
  cairo_t* cr_;
  State state_;
  std::vector<State> saved_;
};

}  // namespace kg::render

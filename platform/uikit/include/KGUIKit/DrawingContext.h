#pragma once
// The drawing context handed to UIView::drawRect. Coordinates are the view's
// own (its bounds). The renderer clips to the bounds only for a view that
// clips its content (clipsToBounds, scroll views), so draw inside them.
// Colours, line settings, the transform and the clip stay as set until
// changed or restored, for the rest of the drawRect call; the defaults are
// opaque black, width 1, butt caps and mitred joins.
#include <UIKit/UIBezierPath.h>
#include <UIKit/UIGeometry.h>
#include <UIKit/UILabel.h>

#include <string>

class UIColor;
class UIImage;

enum CGLineCap { kCGLineCapButt = 0, kCGLineCapRound = 1, kCGLineCapSquare = 2 };
enum CGLineJoin { kCGLineJoinMiter = 0, kCGLineJoinRound = 1, kCGLineJoinBevel = 2 };

namespace kg::ui {

// A plain colour, components from 0 to 1.
struct RGBA {
  double r = 0, g = 0, b = 0, a = 0;
};
// A pattern colour gives its components (0, 0, 0, 1).
RGBA rgbaOf(const UIColor& color);

// How a text is set: as a label sets it, in the system font ("Helvetica",
// bold or not) at the point size.
struct TextStyle {
  double pointSize = 17;
  bool bold = false;
  RGBA color{0, 0, 0, 1};
  UITextAlignment alignment = UITextAlignmentLeft;
  // 0: as many lines as fit.
  int numberOfLines = 1;
  UILineBreakMode lineBreakMode = UILineBreakModeTailTruncation;
  // Transparent: no shadow.
  RGBA shadowColor{};
  CGSize shadowOffset{0, -1};
};

// A rough width of a text in the bold system font of `size` points, for
// layout made where no context measures.
double estimatedTextWidth(const std::string& text, double size);

class DrawingContext {
 public:
  virtual ~DrawingContext() = default;

  virtual void saveGState() = 0;
  virtual void restoreGState() = 0;
  virtual void translateCTM(double tx, double ty) = 0;
  virtual void scaleCTM(double sx, double sy) = 0;
  // Narrows the clip to the inside of `path`.
  virtual void clipToPath(const UIBezierPath& path) = 0;

  // A pattern colour tiles its image from the top-left corner of what it
  // fills.
  virtual void setFillColor(const UIColor& color) = 0;
  virtual void setStrokeColor(const UIColor& color) = 0;
  virtual void setLineWidth(double width) = 0;
  virtual void setLineCap(CGLineCap cap) = 0;
  virtual void setLineJoin(CGLineJoin join) = 0;
  void setFillColor(const RGBA& color);
  void setStrokeColor(const RGBA& color);

  // Fills the closed areas of `path` with the fill colour (non-zero winding).
  virtual void fillPath(const UIBezierPath& path) = 0;
  // Strokes `path` with the stroke colour and the current line settings.
  virtual void strokePath(const UIBezierPath& path) = 0;
  // Fills `path` with colours blending from `startColor` at `start` to
  // `endColor` at `end`, constant across that line.
  virtual void fillPathWithLinearGradient(const UIBezierPath& path, const CGPoint& start,
                                          const CGPoint& end, const RGBA& startColor,
                                          const RGBA& endColor) = 0;

  // The image in `rect`: stretched between its caps when resizable (the caps
  // keep their size, shrinking only when they do not fit), otherwise scaled
  // to fill. `alpha` fades it.
  virtual void drawImage(const UIImage& image, const CGRect& rect, double alpha = 1) = 0;

  // Lays the text out in the width of `rect` and draws it centred
  // vertically in it, as a label does, the shadow first. It may spill one
  // point past `rect`, never more.
  virtual void drawText(const std::string& text, const TextStyle& style, const CGRect& rect) = 0;
  // The height the text needs in `width`.
  virtual double textHeight(const std::string& text, const TextStyle& style, double width) = 0;
  // The width the text takes set on one line, unbroken.
  virtual double textWidth(const std::string& text, const TextStyle& style) = 0;

  // Darkens everything drawn so far, over the whole picture whatever the
  // clip and transform: what a presented sheet or alert lies over.
  virtual void dimScreen(double alpha) = 0;

  void fillRect(const CGRect& rect);
  void strokeRect(const CGRect& rect);
  void strokeLine(const CGPoint& from, const CGPoint& to);
};

}  // namespace kg::ui

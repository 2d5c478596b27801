#pragma once
// Cairo and Pango drawing pieces behind the drawing context. Everything
// is in points; the caller has already scaled the context to pixels.
#include <KGRender/Fonts.h>
#include <cairo.h>

#include <string>
#include <vector>

namespace kg::render {

struct Box {
  double x = 0, y = 0, width = 0, height = 0;
};

struct RGBA {
  double r = 0, g = 0, b = 0, a = 0;
};

struct Insets {
  double top = 0, left = 0, bottom = 0, right = 0;
};

void setSource(cairo_t* cr, const RGBA& color);
void roundedRectPath(cairo_t* cr, const Box& box, double radius);

// A bitmap with the scale it was made for (2 for "@2x" files): its size in
// points is its pixel size divided by the scale.
struct Bitmap {
  cairo_surface_t* surface = nullptr;  // not owned
  double scale = 1;
  double pointWidth() const;
  double pointHeight() const;
};

// Draws the bitmap scaled to fill `box`.
void drawBitmap(cairo_t* cr, const Bitmap& bitmap, const Box& box, double alpha = 1);
// Draws it stretched to `box` keeping the cap areas at their size; only the
// middle row and column stretch. Caps larger than the box shrink to fit.
void drawStretched(cairo_t* cr, const Bitmap& bitmap, const Insets& caps, const Box& box,
                   double alpha = 1);
// Repeats the bitmap at its point size across `box`, the tiles starting at
// the box's origin.
void fillWithTiles(cairo_t* cr, const Bitmap& bitmap, const Box& box);

enum class TextAlign { Left, Center, Right };
enum class LineBreak { WordWrap, CharWrap, Clip, TruncateHead, TruncateTail, TruncateMiddle };

struct TextStyle {
  double pointSize = 17;
  bool bold = false;
  RGBA color{0, 0, 0, 1};
  TextAlign align = TextAlign::Left;
  int numberOfLines = 1;  // 0: as many as fit
  LineBreak lineBreak = LineBreak::TruncateTail;
  RGBA shadowColor{};  // transparent: no shadow
  double shadowDx = 0, shadowDy = -1;
};

// While one lives, the texts drawText cannot show whole on this thread are
// added to `into`.
class CutTextRecorder {
 public:
  explicit CutTextRecorder(std::vector<std::string>& into);
  ~CutTextRecorder();
  CutTextRecorder(const CutTextRecorder&) = delete;
  CutTextRecorder& operator=(const CutTextRecorder&) = delete;

 private:
  std::vector<std::string>* previous_;
};

// Lays the text out in the box's width and draws it centred vertically, as a
// label does; the shadow first, offset by the shadow offset.
void drawText(cairo_t* cr, const std::string& text, const TextStyle& style, const Box& box);
// The height the text needs in `width` (for stacking sheet rows).
double textHeight(cairo_t* cr, const std::string& text, const TextStyle& style, double width);
// The width the text takes on one line, unbroken.
double textWidth(cairo_t* cr, const std::string& text, const TextStyle& style);

}  // namespace kg::render

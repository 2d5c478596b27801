/*
 * Draws shapes, bitmaps and text on a cairo_t, with positions and sizes in points. Bitmaps go
 * through drawPiece, which maps a pixel rectangle of the source to a box; stretched images are
 * nine such pieces, while tiles use a repeating pattern. Drawing and measuring text share
 * makeLayout, so a measured height matches what is later drawn at the same width and style. While
 * a CutTextRecorder is alive, drawText also notes the texts it could not show whole.
 */
#include "Paint.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace kg::render {

void setSource(cairo_t* cr, const RGBA& c) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void roundedRectPath(cairo_t* cr, const Box& b, double radius) {
  // Half the shorter side is the most that fits: a radius of 30 on a 100 x 20 box becomes 10,
  // which makes the ends half circles.
  radius = std::clamp(radius, 0.0, std::min(b.width, b.height) / 2);
  if (radius <= 0) {
    cairo_rectangle(cr, b.x, b.y, b.width, b.height);
    return;
  }
  // Without a new subpath, cairo would draw a line from the current point to the first corner.
  cairo_new_sub_path(cr);
  // Clockwise from the top right corner; cairo_arc joins each arc to the one before with a
  // straight line, which draws the sides.
  cairo_arc(cr, b.x + b.width - radius, b.y + radius, radius, -M_PI / 2, 0);
  cairo_arc(cr, b.x + b.width - radius, b.y + b.height - radius, radius, 0, M_PI / 2);
  cairo_arc(cr, b.x + radius, b.y + b.height - radius, radius, M_PI / 2, M_PI);
  cairo_arc(cr, b.x + radius, b.y + radius, radius, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

double Bitmap::pointWidth() const {
  // Pixels over pixels per point: 64 pixels at scale 2 are 32 points.
  return cairo_image_surface_get_width(surface) / scale;
}
double Bitmap::pointHeight() const {
  return cairo_image_surface_get_height(surface) / scale;
}

namespace {

// Paints the source rectangle `from` (points of the bitmap) into `to`.
void drawPiece(cairo_t* cr, const Bitmap& bitmap, const Box& from, const Box& to, double alpha) {
  if (to.width <= 0 || to.height <= 0) return;
  // Edges are rounded, not widths, so pieces that share an edge in points also share it in pixels,
  // with no gap or overlap.
  const double x0 = std::round(from.x * bitmap.scale), y0 = std::round(from.y * bitmap.scale);
  const double x1 = std::round((from.x + from.width) * bitmap.scale);
  const double y1 = std::round((from.y + from.height) * bitmap.scale);
  // A piece that rounds to no pixels has nothing to show and would give an empty source rectangle.
  if (x1 <= x0 || y1 <= y0) return;
  // Cut out on its own, the piece is smoothed only with its own pixels, so a
  // stretched middle takes on no colour of the caps beside it.
  cairo_surface_t* piece =
      cairo_surface_create_for_rectangle(bitmap.surface, x0, y0, x1 - x0, y1 - y0);
  cairo_save(cr);
  cairo_rectangle(cr, to.x, to.y, to.width, to.height);
  cairo_clip(cr);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(piece);
  // Pattern space is pixels of the piece; user space is points.
  cairo_matrix_t m;
  // A pattern matrix maps user space to the pattern, the reverse of a drawing transform. For a
  // piece 20 pixels wide drawn 10 points wide at x = 5, the factor is 2, so x = 5 lands on pixel 0
  // and x = 15 on pixel 20.
  cairo_matrix_init_scale(&m, (x1 - x0) / to.width, (y1 - y0) / to.height);
  cairo_matrix_translate(&m, -to.x, -to.y);
  cairo_pattern_set_matrix(pattern, &m);
  // Smoothing at the border then reads repeated edge pixels instead of transparent ones, which
  // would fade the edge.
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
  cairo_set_source(cr, pattern);
  cairo_paint_with_alpha(cr, alpha);
  cairo_pattern_destroy(pattern);
  cairo_surface_destroy(piece);
  cairo_restore(cr);
}

// Rounds one coordinate of user space to the nearest device pixel edge.
void snapToPixel(cairo_t* cr, double& value, bool horizontal) {
  // The other coordinate is left at 0, which is right as long as the transform scales and moves
  // but does not rotate. At scale 2, 10.3 is 20.6 pixels, rounds to 21 and comes back as 10.5.
  double x = horizontal ? value : 0, y = horizontal ? 0 : value;
  cairo_user_to_device(cr, &x, &y);
  x = std::round(x);
  y = std::round(y);
  cairo_device_to_user(cr, &x, &y);
  value = horizontal ? x : y;
}

}  // namespace

void drawBitmap(cairo_t* cr, const Bitmap& bitmap, const Box& box, double alpha) {
  if (!bitmap.surface) return;
  // The whole bitmap is stretched to the box; keeping proportions is up to the caller.
  drawPiece(cr, bitmap, {0, 0, bitmap.pointWidth(), bitmap.pointHeight()}, box, alpha);
}

void drawStretched(cairo_t* cr, const Bitmap& bitmap, const Insets& caps, const Box& box,
                   double alpha) {
  if (!bitmap.surface) return;
  const double iw = bitmap.pointWidth(), ih = bitmap.pointHeight();
  Insets c = caps;
  // Caps that do not fit the image or the box shrink in proportion.
  auto fit = [](double& a, double& b, double limit) {
    // Caps of 10 and 10 with a limit of 10 become 5 and 5. The second test avoids dividing by zero
    // when both are 0.
    if (a + b > limit && a + b > 0) {
      const double k = limit / (a + b);
      a *= k;
      b *= k;
    }
  };
  fit(c.left, c.right, iw);
  fit(c.top, c.bottom, ih);
  // Source and target caps are kept apart: in a small box the drawn caps shrink, but they still
  // show the full caps of the image.
  Insets d = c;
  fit(d.left, d.right, box.width);
  fit(d.top, d.bottom, box.height);
  // Four edges along each axis bound three columns and three rows. A 30-point image with caps of
  // 10 has its edges at 0, 10, 20 and 30.
  const double sxs[4] = {0, c.left, iw - c.right, iw};
  const double sys[4] = {0, c.top, ih - c.bottom, ih};
  double dxs[4] = {box.x, box.x + d.left, box.x + box.width - d.right, box.x + box.width};
  double dys[4] = {box.y, box.y + d.top, box.y + box.height - d.bottom, box.y + box.height};
  // Inner seams on whole device pixels, so that neighbouring pieces do not
  // both half-cover a pixel and leave a faint line between them.
  for (int i = 1; i < 3; ++i) {
    // The outer edges stay exactly where the caller put them.
    snapToPixel(cr, dxs[i], true);
    snapToPixel(cr, dys[i], false);
  }
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      // Missing caps or an empty middle give pieces without size, which drawPiece skips.
      drawPiece(cr, bitmap, {sxs[col], sys[row], sxs[col + 1] - sxs[col], sys[row + 1] - sys[row]},
                {dxs[col], dys[row], dxs[col + 1] - dxs[col], dys[row + 1] - dys[row]}, alpha);
    }
  }
}

void fillWithTiles(cairo_t* cr, const Bitmap& bitmap, const Box& box) {
  if (!bitmap.surface) return;
  cairo_save(cr);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(bitmap.surface);
  cairo_matrix_t m;
  // Turns points into bitmap pixels, with the box's top left corner at pixel (0, 0), so tiling
  // starts there and not at the origin of user space.
  cairo_matrix_init_scale(&m, bitmap.scale, bitmap.scale);
  cairo_matrix_translate(&m, -box.x, -box.y);
  cairo_pattern_set_matrix(pattern, &m);
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
  cairo_set_source(cr, pattern);
  cairo_rectangle(cr, box.x, box.y, box.width, box.height);
  cairo_fill(cr);
  cairo_pattern_destroy(pattern);
  cairo_restore(cr);
}

namespace {

// Holds the one reference makeLayout returns and drops it at the end of the scope. It must not be
// copied, or the layout would be released twice.
struct Layout {
  PangoLayout* layout;
  ~Layout() { g_object_unref(layout); }
};

// Font metrics must not depend on the pixel scale, so that a view lays out
// the same at scale 1 and 2 and reference images stay stable.
void prepareContext(PangoContext* context) {
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  pango_cairo_context_set_font_options(context, options);
  cairo_font_options_destroy(options);
  // Whole-pixel glyph advances would add up to a point or two a word.
  pango_context_set_round_glyph_positions(context, FALSE);
}

// Helvetica's design with Helvetica's widths, named by its own family so
// that no fontconfig alias decides; pango falls back per character to
// whatever fontconfig has for the characters it lacks.
PangoFontDescription* systemFont(double pointSize, bool bold) {
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family_static(font, kSystemFontFamily);
  // An absolute size is not multiplied by a screen resolution, so 17 means 17 units of user space;
  // pango counts in 1/1024 units, making it 17408.
  pango_font_description_set_absolute_size(font, pointSize * PANGO_SCALE);
  pango_font_description_set_weight(font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  return font;
}

PangoLayout* makeLayout(cairo_t* cr, const std::string& text, const TextStyle& style,
                        double width) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  prepareContext(pango_layout_get_context(layout));
  // Needed after the context's options change, so that the layout drops anything it worked out
  // with the old ones.
  pango_layout_context_changed(layout);
  PangoFontDescription* font = systemFont(style.pointSize, style.bold);
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  // The phone's string drawing sets each glyph at its advance, unkerned.
  PangoAttrList* attributes = pango_attr_list_new();
  pango_attr_list_insert(attributes, pango_attr_font_features_new("kern 0"));
  pango_layout_set_attributes(layout, attributes);
  pango_attr_list_unref(attributes);
  pango_layout_set_text(layout, text.c_str(), -1);
  pango_layout_set_alignment(layout, style.align == TextAlign::Center  ? PANGO_ALIGN_CENTER
                                     : style.align == TextAlign::Right ? PANGO_ALIGN_RIGHT
                                                                       : PANGO_ALIGN_LEFT);
  // Only a single clipped line runs on past the width; everything else
  // wraps there (and a single line then shows only its first part).
  const bool runsOn = style.numberOfLines == 1 && style.lineBreak == LineBreak::Clip;
  if (!runsOn) {
    // At least one point, because pango takes a negative width as no width at all and would stop
    // wrapping.
    pango_layout_set_width(layout, static_cast<int>(std::max(width, 1.0) * PANGO_SCALE));
    pango_layout_set_wrap(
        layout, style.lineBreak == LineBreak::CharWrap ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR);
  }
  PangoEllipsizeMode ellipsis = PANGO_ELLIPSIZE_NONE;
  switch (style.lineBreak) {
    case LineBreak::TruncateHead:
      ellipsis = PANGO_ELLIPSIZE_START;
      break;
    case LineBreak::TruncateTail:
      ellipsis = PANGO_ELLIPSIZE_END;
      break;
    case LineBreak::TruncateMiddle:
      ellipsis = PANGO_ELLIPSIZE_MIDDLE;
      break;
    default:
      break;
  }
  // Pango shortens text only when a width is set. The truncating modes have one, since runsOn is
  // true for clipping alone.
  pango_layout_set_ellipsize(layout, ellipsis);
  // A negative height is a count of lines to pango, so 2 lines are passed as -2. It acts together
  // with ellipsizing, which is why visibleLines limits the lines as well.
  if (style.numberOfLines > 0) pango_layout_set_height(layout, -style.numberOfLines);
  return layout;
}

// Lines past the limit are dropped when nothing ellipsizes them.
int visibleLines(PangoLayout* layout, const TextStyle& style) {
  const int lines = pango_layout_get_line_count(layout);
  return style.numberOfLines > 0 ? std::min(lines, style.numberOfLines) : lines;
}

double linesHeight(PangoLayout* layout, int lines) {
  PangoLayoutIter* iter = pango_layout_get_iter(layout);
  double bottom = 0;
  for (int i = 0; i < lines; ++i) {
    int y0, y1;
    pango_layout_iter_get_line_yrange(iter, &y0, &y1);
    // The bottom of the last line counted is the height of the block, as the first line starts at
    // 0.
    bottom = static_cast<double>(y1) / PANGO_SCALE;
    if (!pango_layout_iter_next_line(iter)) break;
  }
  pango_layout_iter_free(iter);
  return bottom;
}

void showLines(cairo_t* cr, PangoLayout* layout, int lines, double x, double y) {
  PangoLayoutIter* iter = pango_layout_get_iter(layout);
  for (int i = 0; i < lines; ++i) {
    PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
    const int baseline = pango_layout_iter_get_baseline(iter);
    PangoRectangle logical;
    pango_layout_iter_get_line_extents(iter, nullptr, &logical);
    // The line's own x carries its alignment within the layout width. Cairo sets glyphs from the
    // baseline, so y is not the top of the line.
    cairo_move_to(cr, x + static_cast<double>(logical.x) / PANGO_SCALE,
                  y + static_cast<double>(baseline) / PANGO_SCALE);
    pango_cairo_show_layout_line(cr, line);
    if (!pango_layout_iter_next_line(iter)) break;
  }
  pango_layout_iter_free(iter);
}

}  // namespace

namespace {
// Null while nobody records. It belongs to one thread, so renders on other threads do not mix
// their texts in.
thread_local std::vector<std::string>* cutTexts = nullptr;
}  // namespace

// Recorders nest: the newest gets the texts and its destructor hands back to the one before, so
// they have to end in reverse order. The vector must outlive the recorder.
CutTextRecorder::CutTextRecorder(std::vector<std::string>& into) : previous_(cutTexts) {
  cutTexts = &into;
}

CutTextRecorder::~CutTextRecorder() {
  cutTexts = previous_;
}

void drawText(cairo_t* cr, const std::string& text, const TextStyle& style, const Box& box) {
  if (text.empty()) return;
  Layout l{makeLayout(cr, text, style, box.width)};
  const int lines = visibleLines(l.layout, style);
  const double height = linesHeight(l.layout, lines);
  double x = box.x;
  // Either pango put in an ellipsis or visibleLines dropped lines. Text that runs on past its box
  // is found further down.
  bool cut = pango_layout_is_ellipsized(l.layout) || lines < pango_layout_get_line_count(l.layout);
  // The width is -1 when makeLayout set none, as for a single clipped line. Pango then has no box
  // to align in.
  if (pango_layout_get_width(l.layout) < 0) {
    // Unwrapped text is placed by its own width.
    PangoRectangle logical;
    pango_layout_get_extents(l.layout, nullptr, &logical);
    const double w = static_cast<double>(logical.width) / PANGO_SCALE;
    // A text 40 points wide in a box of 100 moves right by 30 when centred and by 60 when
    // right-aligned.
    if (style.align == TextAlign::Center) x += (box.width - w) / 2;
    if (style.align == TextAlign::Right) x += box.width - w;
    // One point of tolerance keeps rounding from counting as a cut.
    cut = cut || w > box.width + 1;
  }
  if (cut && cutTexts) cutTexts->push_back(text);
  // Centres the lines vertically; a block taller than the box sticks out evenly at top and bottom
  // and is clipped there.
  const double y = box.y + (box.height - height) / 2;
  cairo_save(cr);
  // The clip is one point larger than the box on every side, leaving a little room for glyph edges
  // and shadows.
  cairo_rectangle(cr, box.x - 1, box.y - 1, box.width + 2, box.height + 2);
  cairo_clip(cr);
  // Drawn first so that the text covers its shadow.
  if (style.shadowColor.a > 0) {
    setSource(cr, style.shadowColor);
    showLines(cr, l.layout, lines, x + style.shadowDx, y + style.shadowDy);
  }
  setSource(cr, style.color);
  showLines(cr, l.layout, lines, x, y);
  cairo_restore(cr);
}

double textHeight(cairo_t* cr, const std::string& text, const TextStyle& style, double width) {
  if (text.empty()) return 0;
  Layout l{makeLayout(cr, text, style, width)};
  // Counts the lines as drawText does, so lines beyond the limit add no height.
  return linesHeight(l.layout, visibleLines(l.layout, style));
}

double textWidth(cairo_t* cr, const std::string& text, const TextStyle& given) {
  if (text.empty()) return 0;
  TextStyle style = given;
  // One clipped line is the case that makeLayout leaves without a width, so the text does not wrap
  // and the 0 passed below has no effect.
  style.numberOfLines = 1;
  style.lineBreak = LineBreak::Clip;
  Layout l{makeLayout(cr, text, style, 0)};
  PangoRectangle logical;
  pango_layout_get_extents(l.layout, nullptr, &logical);
  return static_cast<double>(logical.width) / PANGO_SCALE;
}

std::vector<std::string> facesForText(const std::string& text, bool bold) {
  // Nothing is drawn; the one-pixel surface is there because a layout needs a cairo_t.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* cr = cairo_create(surface);
  TextStyle style;
  style.bold = bold;
  style.lineBreak = LineBreak::Clip;
  std::vector<std::string> faces;
  {
    // The inner block releases the layout before the cairo_t it was made from is destroyed.
    Layout l{makeLayout(cr, text, style, 0)};
    PangoLayoutIter* iter = pango_layout_get_iter(l.layout);
    do {
      PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter);
      // Pango marks the end of a line with a null run. In this loop continue goes on to the while
      // condition, so the iterator still advances.
      if (!run) continue;
      PangoFontDescription* described = pango_font_describe(run->item->analysis.font);
      std::string face = pango_font_description_get_family(described);
      if (pango_font_description_get_weight(described) >= PANGO_WEIGHT_BOLD) face += " Bold";
      pango_font_description_free(described);
      // A plain search keeps the order of first appearance and lists a face once, however many
      // runs use it.
      if (std::find(faces.begin(), faces.end(), face) == faces.end()) faces.push_back(face);
    } while (pango_layout_iter_next_run(iter));
    pango_layout_iter_free(iter);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return faces;
}

}  // namespace kg::render

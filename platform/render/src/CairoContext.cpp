/*
 * Turns the drawing calls a view makes into cairo and pango work on one cairo_t. Paths arrive as
 * lists of elements, which tracePath replays into cairo before a clip, fill or stroke uses them
 * up. Colours and line settings wait in state_ and reach cairo when a path is painted, while
 * transforms and clips go to cairo at once. A save or restore therefore has to move both stacks
 * together. Images and text are converted to the renderer's own types and passed on to its free
 * functions.
 */
#include "CairoContext.h"

#include "Images.h"

namespace kg::render {

namespace {

RGBA rgbaOf(const kg::ui::RGBA& c) {
  return {c.r, c.g, c.b, c.a};
}

TextAlign textAlign(UITextAlignment alignment) {
  switch (alignment) {
    case UITextAlignmentCenter:
      return TextAlign::Center;
    case UITextAlignmentRight:
      return TextAlign::Right;
    default:
      return TextAlign::Left;
  }
}

LineBreak lineBreak(UILineBreakMode mode) {
  switch (mode) {
    case UILineBreakModeWordWrap:
      return LineBreak::WordWrap;
    case UILineBreakModeCharacterWrap:
      return LineBreak::CharWrap;
    case UILineBreakModeClip:
      return LineBreak::Clip;
    case UILineBreakModeHeadTruncation:
      return LineBreak::TruncateHead;
    case UILineBreakModeMiddleTruncation:
      return LineBreak::TruncateMiddle;
    default:
      // Modes without a case of their own, tail truncation among them, shorten the text at its
      // end.
      return LineBreak::TruncateTail;
  }
}

TextStyle textStyle(const kg::ui::TextStyle& s) {
  TextStyle style;
  style.pointSize = s.pointSize;
  style.bold = s.bold;
  style.color = rgbaOf(s.color);
  style.align = textAlign(s.alignment);
  // Passed on unclamped: the layout code takes a positive number as the limit and anything else as
  // no limit.
  style.numberOfLines = s.numberOfLines;
  style.lineBreak = lineBreak(s.lineBreakMode);
  style.shadowColor = rgbaOf(s.shadowColor);
  style.shadowDx = s.shadowOffset.width;
  style.shadowDy = s.shadowOffset.height;
  return style;
}

cairo_line_cap_t cairoCap(CGLineCap cap) {
  switch (cap) {
    case kCGLineCapRound:
      return CAIRO_LINE_CAP_ROUND;
    case kCGLineCapSquare:
      return CAIRO_LINE_CAP_SQUARE;
    default:
      return CAIRO_LINE_CAP_BUTT;
  }
}

cairo_line_join_t cairoJoin(CGLineJoin join) {
  switch (join) {
    case kCGLineJoinRound:
      return CAIRO_LINE_JOIN_ROUND;
    case kCGLineJoinBevel:
      return CAIRO_LINE_JOIN_BEVEL;
    default:
      return CAIRO_LINE_JOIN_MITER;
  }
}

}  // namespace

// Leaves cr_ at the save depth it had when this object was made, so the owner's own cairo_save and
// cairo_restore pairs still match.
CairoContext::~CairoContext() {
  while (!saved_.empty()) restoreGState();
}

void CairoContext::saveGState() {
  saved_.push_back(state_);
  cairo_save(cr_);
}

void CairoContext::restoreGState() {
  // A restore without a matching save is ignored. Passing it to cairo would pop a level that
  // whoever handed over cr_ had saved.
  if (saved_.empty()) return;
  state_ = saved_.back();
  saved_.pop_back();
  cairo_restore(cr_);
}

void CairoContext::setFillColor(const UIColor& color) {
  // Colour and pattern are replaced together. fillPath looks at the pattern first, so one left
  // over from an earlier colour would hide the new one.
  state_.fill = {color.red(), color.green(), color.blue(), color.alpha()};
  state_.fillPattern = color.patternImage();
}

void CairoContext::setStrokeColor(const UIColor& color) {
  state_.stroke = {color.red(), color.green(), color.blue(), color.alpha()};
}

void CairoContext::tracePath(const UIBezierPath& path) {
  // Drops whatever path is left on cr_, so that elements of an earlier shape are not painted again
  // with this one.
  cairo_new_path(cr_);
  for (const auto& e : path.elements()) {
    switch (e.kind) {
      case UIBezierPath::Element::MoveTo:
        cairo_move_to(cr_, e.point.x, e.point.y);
        break;
      case UIBezierPath::Element::LineTo:
        cairo_line_to(cr_, e.point.x, e.point.y);
        break;
      case UIBezierPath::Element::Close:
        cairo_close_path(cr_);
        break;
      case UIBezierPath::Element::Rect:
        cairo_rectangle(cr_, e.rect.origin.x, e.rect.origin.y, e.rect.size.width,
                        e.rect.size.height);
        break;
      case UIBezierPath::Element::RoundedRect:
        roundedRectPath(cr_, box(e.rect), e.cornerRadius);
        break;
      case UIBezierPath::Element::Arc:
        // With y pointing down, growing angles run clockwise on screen, which is the way cairo_arc
        // goes; cairo_arc_negative goes the other way. Both first draw a line from the current
        // point, if there is one, to the start of the arc.
        if (e.clockwise) {
          cairo_arc(cr_, e.point.x, e.point.y, e.cornerRadius, e.startAngle, e.endAngle);
        } else {
          cairo_arc_negative(cr_, e.point.x, e.point.y, e.cornerRadius, e.startAngle, e.endAngle);
        }
        break;
    }
  }
}

void CairoContext::clipToPath(const UIBezierPath& path) {
  tracePath(path);
  cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
  // Intersects with the clip already in force, so clips can shrink the area but not widen it until
  // restoreGState.
  cairo_clip(cr_);
}

void CairoContext::fillPath(const UIBezierPath& path) {
  tracePath(path);
  cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
  if (state_.fillPattern) {
    // A pattern repeats from the top-left corner of what it fills.
    ImageSurface tiles(*state_.fillPattern);
    double x0, y0, x1, y1;
    // Measured before cairo_clip, which uses up the path. A path from (10, 20) to (40, 60) gives
    // the box {10, 20, 30, 40}, whose corner anchors the first tile.
    cairo_path_extents(cr_, &x0, &y0, &x1, &y1);
    cairo_save(cr_);
    cairo_clip(cr_);
    fillWithTiles(cr_, tiles.bitmap(), {x0, y0, x1 - x0, y1 - y0});
    cairo_restore(cr_);
    return;
  }
  setSource(cr_, state_.fill);
  cairo_fill(cr_);
}

void CairoContext::strokePath(const UIBezierPath& path) {
  tracePath(path);
  setSource(cr_, state_.stroke);
  // Width, cap and join are set just before the stroke, so the transform in force now scales the
  // line: width 1 under a scale of 2 is two units thick.
  cairo_set_line_width(cr_, state_.lineWidth);
  cairo_set_line_cap(cr_, cairoCap(state_.cap));
  cairo_set_line_join(cr_, cairoJoin(state_.join));
  cairo_stroke(cr_);
}

void CairoContext::fillPathWithLinearGradient(const UIBezierPath& path, const CGPoint& start,
                                              const CGPoint& end, const kg::ui::RGBA& a,
                                              const kg::ui::RGBA& b) {
  tracePath(path);
  cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
  cairo_pattern_t* pattern = cairo_pattern_create_linear(start.x, start.y, end.x, end.y);
  cairo_pattern_add_color_stop_rgba(pattern, 0, a.r, a.g, a.b, a.a);
  cairo_pattern_add_color_stop_rgba(pattern, 1, b.r, b.g, b.b, b.a);
  cairo_set_source(cr_, pattern);
  cairo_fill(cr_);
  // Gives up this function's reference; cr_ keeps its own for as long as the pattern is its
  // source.
  cairo_pattern_destroy(pattern);
}

void CairoContext::drawImage(const UIImage& image, const CGRect& rect, double alpha) {
  // The qualified name is needed: inside the class, plain drawImage finds this member and not the
  // free function. The text calls below are qualified for the same reason.
  kg::render::drawImage(cr_, image, rect, alpha);
}

void CairoContext::drawText(const std::string& text, const kg::ui::TextStyle& style,
                            const CGRect& rect) {
  kg::render::drawText(cr_, text, textStyle(style), box(rect));
}

double CairoContext::textHeight(const std::string& text, const kg::ui::TextStyle& style,
                                double width) {
  return kg::render::textHeight(cr_, text, textStyle(style), width);
}

double CairoContext::textWidth(const std::string& text, const kg::ui::TextStyle& style) {
  return kg::render::textWidth(cr_, text, textStyle(style));
}

void CairoContext::dimScreen(double alpha) {
  cairo_save(cr_);
  // Without transform and clip the paint covers the whole surface, wherever the current view sits.
  // The surrounding save and restore bring both back.
  cairo_identity_matrix(cr_);
  cairo_reset_clip(cr_);
  cairo_set_source_rgba(cr_, 0, 0, 0, alpha);
  cairo_paint(cr_);
  cairo_restore(cr_);
}

}  // namespace kg::render

/*
 * Supplies the shared gradient fill and panel text style; callers adjust the returned style before
 * drawing.
 */
#include "DrawingStyles.h"

namespace kg::ui {

void fillVerticalGradient(DrawingContext& context, const UIBezierPath& path, const CGRect& area,
                          const RGBA& top, const RGBA& bottom) {
  // Just the top and bottom of `area` count; x is 0 at both ends because the shading does not vary
  // sideways.
  context.fillPathWithLinearGradient(path, {0, area.origin.y},
                                     {0, area.origin.y + area.size.height}, top, bottom);
}

TextStyle panelTextStyle(double size, bool bold, const RGBA& color, const RGBA& shadow) {
  TextStyle style;
  style.pointSize = size;
  style.bold = bold;
  style.color = color;
  style.alignment = UITextAlignmentCenter;
  // Zero means no limit on lines.
  style.numberOfLines = 0;
  style.lineBreakMode = UILineBreakModeWordWrap;
  style.shadowColor = shadow;
  style.shadowOffset = {0, -1};
  return style;
}

}  // namespace kg::ui

/*
 * Drawing and lookup helpers for panels that carry a column of buttons and some text. The lookups
 * work on a panel's existing buttons and subviews and change nothing. Both button painters build
 * up in layers, and the order matters: a vertical gradient, a dark outline, a gloss over the upper
 * half, then the title on top. They keep no state between calls, so role, cancel and enabled must
 * be passed in on every draw.
 */
#include "ButtonPanel.h"

#include <algorithm>

namespace kg::ui {

// Takes the smallest y among the buttons, so their order doesn't matter; with no buttons the
// result is the panel's full height.
double firstButtonTop(const PanelButtons& buttons, double panelHeight) {
  double top = panelHeight;
  for (const auto& button : buttons) top = std::min(top, button->frame().origin.y);
  return top;
}

bool isPanelButton(const PanelButtons& buttons, const UIView& view) {
  return std::any_of(buttons.begin(), buttons.end(),
                     [&](const auto& button) { return button.get() == &view; });
}

void drawFittedText(DrawingContext& context, const std::string& text, TextStyle style,
                    const CGRect& area, double smallest) {
  // Shrinks half a point at a time, allowing one point of overflow. The size is tested before each
  // step, so it can end just under `smallest`: from 17 with a limit of 12.2, 12.5 still shrinks to
  // 12. Text that is still too tall is drawn anyway.
  while (style.pointSize > smallest &&
         context.textHeight(text, style, area.size.width) > area.size.height + 1) {
    style.pointSize -= 0.5;
  }
  context.drawText(text, style, area);
}

// The pointer is borrowed from the panel's subviews, so it must not outlive the label. Only direct
// subviews are searched, and the first match wins.
const UILabel* labelShowing(const UIView& panel, const std::string& text) {
  if (text.empty()) return nullptr;
  for (const auto& subview : panel.subviews()) {
    auto* label = dynamic_cast<const UILabel*>(subview.get());
    if (label && label->text() == text) return label;
  }
  return nullptr;
}

namespace {

CGRect inset(const CGRect& r, double by) {
  return CGRectMake(r.origin.x + by, r.origin.y + by, r.size.width - 2 * by,
                    r.size.height - 2 * by);
}

void gloss(DrawingContext& context, const CGRect& r, double radius, double strength) {
  context.setFillColor(RGBA{1, 1, 1, strength});
  // Starts one point down and ends exactly at mid-height: for a height of 44, from 1 to 22.
  context.fillPath(UIBezierPath::bezierPathWithRoundedRect(
      CGRectMake(r.origin.x + 1, r.origin.y + 1, r.size.width - 2, r.size.height / 2 - 1),
      radius - 1));
}

void outline(DrawingContext& context, const CGRect& r, double radius, const RGBA& color) {
  context.setStrokeColor(color);
  context.setLineWidth(1);
  // A one-point stroke is centred on its path, so the half-point inset keeps it wholly inside `r`.
  context.strokePath(UIBezierPath::bezierPathWithRoundedRect(inset(r, 0.5), radius - 0.5));
}

void drawButtonTitle(DrawingContext& context, const std::string& title, double size,
                     const RGBA& color, const RGBA& shadow, const CGRect& r, double side) {
  TextStyle style = panelTextStyle(size, true, color, shadow);
  style.numberOfLines = 1;
  style.lineBreakMode = UILineBreakModeMiddleTruncation;
  context.drawText(
      title, style,
      CGRectMake(r.origin.x + side, r.origin.y, r.size.width - 2 * side, r.size.height));
}

}  // namespace

void drawSheetButton(DrawingContext& context, const CGRect& r, const std::string& title,
                     PanelButtonRole role) {
  const double radius = 8;
  // Painted first and one point lower, so the opaque gradient leaves only a light edge showing
  // below the button.
  context.setFillColor(RGBA{1, 1, 1, 0.15});
  context.fillPath(UIBezierPath::bezierPathWithRoundedRect(
      CGRectMake(r.origin.x, r.origin.y + 1, r.size.width, r.size.height), radius));
  RGBA top, bottom, text{1, 1, 1, 1}, shadow{0, 0, 0, 0.6};
  switch (role) {
    case PanelButtonRole::Destructive:
      top = {0.93, 0.38, 0.36, 1};
      bottom = {0.74, 0.06, 0.06, 1};
      break;
    case PanelButtonRole::Cancel:
      top = {0.36, 0.37, 0.4, 1};
      bottom = {0.1, 0.1, 0.12, 1};
      break;
    case PanelButtonRole::Other:
      top = {0.99, 0.99, 0.99, 1};
      bottom = {0.8, 0.81, 0.83, 1};
      text = {0.1, 0.1, 0.12, 1};
      shadow = {1, 1, 1, 0.8};
      break;
  }
  fillVerticalGradient(context, UIBezierPath::bezierPathWithRoundedRect(r, radius), r, top, bottom);
  outline(context, r, radius, {0, 0, 0, 0.75});
  gloss(context, r, radius, role == PanelButtonRole::Other ? 0.35 : 0.16);
  drawButtonTitle(context, title, 19, text, shadow, r, 8);
}

void drawAlertButton(DrawingContext& context, const CGRect& r, const std::string& title,
                     bool cancel, bool enabled) {
  const double radius = 6;
  const double fill = enabled ? 1 : 0.45;
  fillVerticalGradient(context, UIBezierPath::bezierPathWithRoundedRect(r, radius), r,
                       cancel ? RGBA{0.3, 0.35, 0.5, fill} : RGBA{0.42, 0.48, 0.66, fill},
                       cancel ? RGBA{0.1, 0.14, 0.3, fill} : RGBA{0.16, 0.22, 0.42, fill});
  outline(context, r, radius, {0.02, 0.04, 0.14, 0.9});
  gloss(context, r, radius, enabled ? 0.2 : 0.08);
  drawButtonTitle(context, title, 17, {1, 1, 1, enabled ? 1.0 : 0.4}, {0, 0, 0, 0.6}, r, 6);
}

}  // namespace kg::ui

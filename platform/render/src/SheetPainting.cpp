/*
 * Paints action sheets and alerts as layered cairo fills, strokes and texts in the panel's own
 * coordinates. drawModalPanel sends the view to drawSheet or drawAlert, which take positions from
 * the frames of the panel's labels and buttons, so the panel has to be laid out first. Where no
 * label shows a text, its area is worked out from the panel's size and the topmost button.
 * drawnByPanel answers for the same labels and buttons, so that a caller can avoid drawing them
 * twice.
 */
#include "SheetPainting.h"

#include <UIKit/UIActionSheet.h>
#include <UIKit/UIAlertView.h>
#include <UIKit/UIButton.h>
#include <UIKit/UILabel.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "Images.h"
#include "Paint.h"

namespace kg::render {
namespace {

enum class ButtonRole { Destructive, Cancel, Other };

struct Gradient {
  RGBA top, bottom;
};

// Fills whatever path is current and uses it up, so callers build the path first and build it
// again for an outline. The box only sets where the gradient starts and ends.
void fillGradient(cairo_t* cr, const Box& b, const Gradient& g) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, b.y, 0, b.y + b.height);
  cairo_pattern_add_color_stop_rgba(p, 0, g.top.r, g.top.g, g.top.b, g.top.a);
  cairo_pattern_add_color_stop_rgba(p, 1, g.bottom.r, g.bottom.g, g.bottom.b, g.bottom.a);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  // The context holds its own reference to the pattern, so the local one is given up here.
  cairo_pattern_destroy(p);
}

// Lightens the upper half, one point in from the edges: on a button 40 points high at y 0 it
// covers 1 to 20. The radius shrinks by the same point to follow the outer corner.
void gloss(cairo_t* cr, const Box& b, double radius, double strength) {
  roundedRectPath(cr, {b.x + 1, b.y + 1, b.width - 2, b.height / 2 - 1}, radius - 1);
  setSource(cr, {1, 1, 1, strength});
  cairo_fill(cr);
}

// Starts from wrapped, centred text without a line limit, as panel titles and messages need; the
// button painters override the line count and the breaking.
TextStyle titleStyle(double size, bool bold, const RGBA& color, const RGBA& shadow) {
  TextStyle style;
  style.pointSize = size;
  style.bold = bold;
  style.color = color;
  style.align = TextAlign::Center;
  style.numberOfLines = 0;
  style.lineBreak = LineBreak::WordWrap;
  style.shadowColor = shadow;
  style.shadowDx = 0;
  style.shadowDy = -1;
  return style;
}

void drawSheetButton(cairo_t* cr, const Box& b, const std::string& title, ButtonRole role) {
  const double radius = 8;
  // A faint copy one point lower goes down first; the opaque face then covers all but its bottom
  // rim, which reads as a highlight.
  roundedRectPath(cr, {b.x, b.y + 1, b.width, b.height}, radius);
  setSource(cr, {1, 1, 1, 0.15});
  cairo_fill(cr);
  roundedRectPath(cr, b, radius);
  Gradient fill;
  // White text on a dark shadow suits the two dark faces; the light face of Other replaces both.
  RGBA text{1, 1, 1, 1}, shadow{0, 0, 0, 0.6};
  switch (role) {
    case ButtonRole::Destructive:
      fill = {{0.93, 0.38, 0.36, 1}, {0.74, 0.06, 0.06, 1}};
      break;
    case ButtonRole::Cancel:
      fill = {{0.36, 0.37, 0.4, 1}, {0.1, 0.1, 0.12, 1}};
      break;
    case ButtonRole::Other:
      fill = {{0.99, 0.99, 0.99, 1}, {0.8, 0.81, 0.83, 1}};
      text = {0.1, 0.1, 0.12, 1};
      shadow = {1, 1, 1, 0.8};
      break;
  }
  fillGradient(cr, b, fill);
  // A one-point stroke is centred on its path, so the half-point inset keeps the outline inside
  // the button.
  roundedRectPath(cr, {b.x + 0.5, b.y + 0.5, b.width - 1, b.height - 1}, radius - 0.5);
  setSource(cr, {0, 0, 0, 0.75});
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  gloss(cr, b, radius, role == ButtonRole::Other ? 0.35 : 0.16);
  TextStyle style = titleStyle(19, true, text, shadow);
  // A button has room for one line; cutting in the middle keeps both the start and the end of a
  // long title.
  style.numberOfLines = 1;
  style.lineBreak = LineBreak::TruncateMiddle;
  drawText(cr, title, style, {b.x + 8, b.y, b.width - 16, b.height});
}

void drawAlertButton(cairo_t* cr, const Box& b, const std::string& title, bool cancel) {
  const double radius = 6;
  roundedRectPath(cr, b, radius);
  // Both gradients are partly transparent, so the alert's blue panel shows through its buttons.
  fillGradient(cr, b,
               cancel ? Gradient{{0.55, 0.6, 0.72, 0.75}, {0.28, 0.33, 0.48, 0.75}}
                      : Gradient{{0.68, 0.73, 0.84, 0.75}, {0.36, 0.42, 0.58, 0.75}});
  roundedRectPath(cr, {b.x + 0.5, b.y + 0.5, b.width - 1, b.height - 1}, radius - 0.5);
  setSource(cr, {0.05, 0.08, 0.2, 0.8});
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  gloss(cr, b, radius, 0.22);
  TextStyle style = titleStyle(17, true, {1, 1, 1, 1}, {0, 0, 0, 0.6});
  style.numberOfLines = 1;
  style.lineBreak = LineBreak::TruncateMiddle;
  drawText(cr, title, style, {b.x + 6, b.y, b.width - 12, b.height});
}

// Panel texts get a fixed room; a text that needs more is set smaller.
void drawFitted(cairo_t* cr, const std::string& text, TextStyle style, const Box& area) {
  constexpr double kSmallest = 11;
  // Measures again after each half-point step, with one point of slack so that rounding alone does
  // not shrink the text. A 14-point title reaches the floor of 11 after six steps and is then
  // drawn even if it is still too tall. The style is a copy, so the caller's size is unchanged.
  while (style.pointSize > kSmallest && textHeight(cr, text, style, area.width) > area.height + 1) {
    style.pointSize -= 0.5;
  }
  drawText(cr, text, style, area);
}

// The label among the panel's subviews that shows `text`.
const UILabel* labelShowing(const UIView& panel, const std::string& text) {
  // An empty text would otherwise match the first label that has none.
  if (text.empty()) return nullptr;
  for (const auto& subview : panel.subviews()) {
    auto* label = dynamic_cast<const UILabel*>(subview.get());
    if (label && label->text() == text) return label;
  }
  return nullptr;
}

// Gives the smallest y among the buttons, hidden ones included, as the lower limit for text. Null
// buttons are passed over, and a panel without buttons yields its full height.
double firstButtonTop(const UIView& panel, int count,
                      const std::function<std::shared_ptr<UIButton>(int)>& buttonAt) {
  double top = panel.frame().size.height;
  for (int i = 0; i < count; ++i) {
    if (auto button = buttonAt(i)) top = std::min(top, button->frame().origin.y);
  }
  return top;
}

void drawSheet(cairo_t* cr, const UIActionSheet& sheet) {
  const CGSize size = sheet.frame().size;
  const Box panel{0, 0, size.width, size.height};
  // This path is filled by whichever style case runs; a case that did not fill it would leave it
  // to join the highlight's rectangle below.
  cairo_rectangle(cr, panel.x, panel.y, panel.width, panel.height);
  switch (sheet.actionSheetStyle()) {
    case UIActionSheetStyleBlackTranslucent:
      setSource(cr, {0, 0, 0, 0.8});
      cairo_fill(cr);
      break;
    case UIActionSheetStyleBlackOpaque:
      setSource(cr, {0, 0, 0, 1});
      cairo_fill(cr);
      break;
    default:
      fillGradient(cr, panel, {{0.42, 0.48, 0.58, 0.92}, {0.2, 0.25, 0.34, 0.92}});
      break;
  }
  cairo_rectangle(cr, 0, 0, size.width, 1);
  setSource(cr, {1, 1, 1, 0.3});
  cairo_fill(cr);

  const int count = sheet.numberOfButtons();
  auto buttonAt = [&](int i) { return sheet.buttonAtIndex(i); };
  if (!sheet.title().empty()) {
    const UILabel* label = labelShowing(sheet, sheet.title());
    // Without a label the title gets everything above the first button, 10 points in from each
    // side: 300 points of width on a 320-point sheet.
    const Box area = label ? box(label->frame())
                           : Box{10, 0, size.width - 20, firstButtonTop(sheet, count, buttonAt)};
    drawFitted(cr, sheet.title(), titleStyle(14, false, {1, 1, 1, 0.92}, {0, 0, 0, 0.6}), area);
  }
  for (int i = 0; i < count; ++i) {
    auto button = sheet.buttonAtIndex(i);
    if (!button || button->isHidden()) continue;
    // The destructive index is tested first, so it wins if both indexes name the same button.
    const ButtonRole role = i == sheet.destructiveButtonIndex() ? ButtonRole::Destructive
                            : i == sheet.cancelButtonIndex()    ? ButtonRole::Cancel
                                                                : ButtonRole::Other;
    drawSheetButton(cr, box(button->frame()), sheet.buttonTitleAtIndex(i), role);
  }
}

void drawAlert(cairo_t* cr, const UIAlertView& alert) {
  const CGSize size = alert.frame().size;
  const Box panel{0, 0, size.width, size.height};
  const double radius = 10;
  roundedRectPath(cr, {panel.x, panel.y + 2, panel.width, panel.height}, radius);
  setSource(cr, {0, 0, 0, 0.4});
  cairo_fill(cr);
  roundedRectPath(cr, panel, radius);
  fillGradient(cr, panel, {{0.16, 0.24, 0.5, 0.9}, {0.03, 0.08, 0.28, 0.9}});
  // The two-point stroke is centred one point in, so it covers exactly the outer two points of the
  // panel.
  roundedRectPath(cr, {1, 1, size.width - 2, size.height - 2}, radius - 1);
  setSource(cr, {1, 1, 1, 0.9});
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // The curved sheen across the top.
  cairo_save(cr);
  roundedRectPath(cr, panel, radius);
  cairo_clip(cr);
  // The scale must apply while the arc is built but not afterwards. Cairo's save and restore leave
  // the path alone, so the ellipse survives the inner restore and is filled under the outer clip.
  cairo_save(cr);
  cairo_translate(cr, size.width / 2, -size.width * 0.9);
  cairo_scale(cr, 1.1, 1);
  // The circle's lowest point is 30 points below the panel's top whatever the width: at 280 the
  // centre is at -252 and the radius is 282. The curve rises to about the top edge at both sides.
  cairo_arc(cr, 0, 0, size.width * 0.9 + 30, 0, 2 * M_PI);
  cairo_restore(cr);
  setSource(cr, {1, 1, 1, 0.12});
  cairo_fill(cr);
  cairo_restore(cr);

  const int count = alert.numberOfButtons();
  auto buttonAt = [&](int i) { return alert.buttonAtIndex(i); };
  const double textBottom = firstButtonTop(alert, count, buttonAt);
  const UILabel* titleLabel = labelShowing(alert, alert.title());
  const UILabel* messageLabel = labelShowing(alert, alert.message());
  const TextStyle title = titleStyle(17, true, {1, 1, 1, 1}, {0, 0, 0, 0.6});
  const TextStyle message = titleStyle(15, false, {1, 1, 1, 1}, {0, 0, 0, 0.6});
  if (!alert.title().empty()) {
    // Measured at the full style size, so the fallback box is tall enough for drawFitted to leave
    // the title unshrunk.
    const double h = textHeight(cr, alert.title(), title, size.width - 24);
    drawFitted(cr, alert.title(), title,
               titleLabel ? box(titleLabel->frame()) : Box{12, 14, size.width - 24, h});
  }
  if (!alert.message().empty()) {
    // The message starts 4 points under the title's label and its fallback box ends 8 above the
    // buttons: with a label ending at 40 and buttons at 120 it runs from 44 for 68 points. The
    // clamp to zero covers a panel with no room left.
    const double top = titleLabel ? CGRectGetMaxY(titleLabel->frame()) + 4 : 40;
    drawFitted(cr, alert.message(), message,
               messageLabel ? box(messageLabel->frame())
                            : Box{12, top, size.width - 24, std::max(textBottom - top - 8, 0.0)});
  }
  for (int i = 0; i < count; ++i) {
    auto button = alert.buttonAtIndex(i);
    if (!button || button->isHidden()) continue;
    drawAlertButton(cr, box(button->frame()), alert.buttonTitleAtIndex(i),
                    i == alert.cancelButtonIndex());
  }
}

// Compares object identity, so another button placed in the panel is not mistaken for one of its
// own.
bool isPanelButton(const UIView& subview, int count,
                   const std::function<std::shared_ptr<UIButton>(int)>& buttonAt) {
  for (int i = 0; i < count; ++i) {
    if (buttonAt(i).get() == &subview) return true;
  }
  return false;
}

}  // namespace

bool isModalPanel(const UIView& view) {
  return dynamic_cast<const UIActionSheet*>(&view) || dynamic_cast<const UIAlertView*>(&view);
}

void dimScreen(cairo_t* cr) {
  cairo_save(cr);
  // Dropping the transform and the clip lets the paint reach the whole surface however deep in the
  // tree the caller is; the restore brings both back.
  cairo_identity_matrix(cr);
  cairo_reset_clip(cr);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.4);
  cairo_paint(cr);
  cairo_restore(cr);
}

void drawModalPanel(cairo_t* cr, const UIView& panel) {
  if (auto* sheet = dynamic_cast<const UIActionSheet*>(&panel)) return drawSheet(cr, *sheet);
  if (auto* alert = dynamic_cast<const UIAlertView*>(&panel)) return drawAlert(cr, *alert);
}

// Keep this in step with drawSheet and drawAlert: a subview claimed here but not painted there
// would vanish for a caller that skips it, and one painted but not claimed would be drawn twice.
// Labels are matched by their text, buttons by identity.
bool drawnByPanel(const UIView& panel, const UIView& subview) {
  auto* label = dynamic_cast<const UILabel*>(&subview);
  if (auto* sheet = dynamic_cast<const UIActionSheet*>(&panel)) {
    if (label && label->text() == sheet->title()) return true;
    return isPanelButton(subview, sheet->numberOfButtons(),
                         [&](int i) { return sheet->buttonAtIndex(i); });
  }
  if (auto* alert = dynamic_cast<const UIAlertView*>(&panel)) {
    if (label && (label->text() == alert->title() || label->text() == alert->message())) {
      return true;
    }
    return isPanelButton(subview, alert->numberOfButtons(),
                         [&](int i) { return alert->buttonAtIndex(i); });
  }
  return false;
}

}  // namespace kg::render

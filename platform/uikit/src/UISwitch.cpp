/*
 * Draws a sliding on/off switch of fixed size and flips it on a finished tap. The state lives in
 * on_, which drawing and the dump read; the tap changes it and then sends the value-changed event,
 * so handlers see the new state.
 */
#include <KGUIKit/DrawingContext.h>
#include <KGUIKit/Dump.h>
#include <UIKit/UISwitch.h>

#include "DrawingStyles.h"

namespace {
constexpr double kWidth = 79;
constexpr double kHeight = 27;
}  // namespace

bool UISwitch::initWithFrame(const CGRect& frame) {
  if (!UIControl::initWithFrame(frame)) return false;
  // Goes through the override below, so the fixed size holds whatever frame was passed in.
  setFrame(frame);
  setBackgroundColor(nullptr);
  return true;
}

// Keeps the origin and ignores the size asked for, since the drawing is made for 79 by 27.
void UISwitch::setFrame(const CGRect& frame) {
  UIControl::setFrame(CGRectMake(frame.origin.x, frame.origin.y, kWidth, kHeight));
}

void UISwitch::touchEndedInside(const UITouch& /*touch*/) {
  on_ = !on_;
  sendActionsForControlEvents(UIControlEventValueChanged);
}

void UISwitch::drawRect(kg::ui::DrawingContext& context, const CGRect& rect) {
  using kg::ui::RGBA;
  const double w = rect.size.width, h = rect.size.height, r = h / 2;
  // Inset by half a point so that a one-point outline falls inside the bounds.
  const auto track = UIBezierPath::bezierPathWithRoundedRect(CGRectInset(rect, 0.5, 0.5), r - 0.5);
  context.saveGState();
  // The clip is undone before the outline is stroked, or the outer half of the line would be cut
  // away.
  context.clipToPath(track);
  if (on_) {
    const RGBA top = alternateColors_ ? RGBA{0.95, 0.55, 0.1, 1} : RGBA{0.0, 0.38, 0.85, 1};
    const RGBA bottom = alternateColors_ ? RGBA{1.0, 0.7, 0.3, 1} : RGBA{0.3, 0.6, 1.0, 1};
    kg::ui::fillVerticalGradient(context, track, rect, top, bottom);
  } else {
    kg::ui::fillVerticalGradient(context, track, rect, {0.85, 0.85, 0.85, 1}, {1, 1, 1, 1});
  }
  context.restoreGState();
  context.setStrokeColor(RGBA{0.55, 0.55, 0.55, 1});
  context.strokePath(track);

  // The knob is as wide as the switch is high. When on, it starts at 79 - 27 = 52.
  const double knobX = on_ ? w - h : 0;
  const auto knob =
      UIBezierPath::bezierPathWithRoundedRect(CGRectMake(knobX + 0.5, 0.5, h - 1, h - 1), r - 0.5);
  kg::ui::fillVerticalGradient(context, knob, CGRectMake(knobX, 0, h, h), {0.98, 0.98, 0.98, 1},
                               {0.8, 0.8, 0.8, 1});
  context.setStrokeColor(RGBA{0.5, 0.5, 0.5, 1});
  context.strokePath(knob);

  auto style = kg::ui::panelTextStyle(16, true, on_ ? RGBA{1, 1, 1, 1} : RGBA{0.5, 0.5, 0.5, 1},
                                      on_ ? RGBA{0, 0, 0, 0.3} : RGBA{});
  style.numberOfLines = 1;
  // The label takes the part the knob leaves free: 0 to 52 when on, 27 to 79 when off.
  const CGRect label = on_ ? CGRectMake(0, 0, w - h, h) : CGRectMake(h, 0, w - h, h);
  context.drawText(on_ ? "ON" : "OFF", style, label);
}

void UISwitch::dumpFields(kg::ui::DumpFields& fields) const {
  UIControl::dumpFields(fields);
  fields.add("on", on_);
  fields.add("alternateColors", alternateColors_);
}

std::optional<kg::ui::TextLine> UISwitch::dumpText() const {
  return kg::ui::TextLine{on_ ? "switch on" : "switch off"};
}

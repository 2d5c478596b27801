/*
 * Draws the pictograms of the status bar as vector shapes and describes them for dumps. make()
 * stores the kind, ink and battery percentage that drawRect() and the two dump methods later read.
 * The shapes use fixed points from the top left and do not scale with the frame, so a change to a
 * shape may need a new width in widthOf(). A new kind needs a case there, in kindName() and in
 * drawRect().
 */
#include "StatusBarGlyph.h"

#include <KGUIKit/DrawingContext.h>
#include <KGUIKit/Dump.h>
#include <UIKit/UIColor.h>

#include <algorithm>
#include <cmath>

namespace kg::app {
namespace {

using kg::ui::DrawingContext;

// Closing the path adds the last edge, so callers do not repeat the first point.
UIBezierPath polygon(std::initializer_list<CGPoint> points) {
  UIBezierPath path;
  bool first = true;
  for (const CGPoint& p : points) {
    if (first) {
      path.moveToPoint(p);
    } else {
      path.addLineToPoint(p);
    }
    first = false;
  }
  path.closePath();
  return path;
}

// Five bars stand on the common base line y = 15, with heights 4, 6, 8, 10 and 12. The last starts
// at x = 17 and ends at 20, the width widthOf() gives.
void drawSignal(DrawingContext& c) {
  for (int i = 0; i < 5; ++i) {
    const double height = 4 + 2 * i;
    c.fillRect(CGRectMake(1 + 4 * i, 15 - height, 3, height));
  }
}

// Pointing right, as the phone's airplane does.
void drawAirplane(DrawingContext& c) {
  c.fillPath(UIBezierPath::bezierPathWithRoundedRect(CGRectMake(1, 9, 15, 2), 1));
  // Wings and tail come in pairs mirrored about y = 10, and start at 9.2 and 10.8, inside the
  // body's 9 to 11, so that no seam shows.
  c.fillPath(polygon({{6, 9.2}, {10, 9.2}, {7.2, 3}, {5.6, 3}}));
  c.fillPath(polygon({{6, 10.8}, {10, 10.8}, {7.2, 17}, {5.6, 17}}));
  c.fillPath(polygon({{1.5, 9.2}, {3.6, 9.2}, {2.6, 6}, {1.5, 6}}));
  c.fillPath(polygon({{1.5, 10.8}, {3.6, 10.8}, {2.6, 14}, {1.5, 14}}));
}

// Three bands of a quarter circle opening upwards, and the dot they spread from.
void drawWiFi(DrawingContext& c) {
  const CGPoint centre{8.5, 15.5};
  // With y growing downwards, negative angles point up: from 135 degrees to 45 degrees above the
  // right-hand direction, by way of the top.
  const double from = -3 * M_PI / 4, to = -M_PI / 4;
  UIBezierPath dot;
  dot.moveToPoint(centre);
  dot.addArcWithCenter(centre, 2.6, from, to, true);
  dot.closePath();
  c.fillPath(dot);
  c.setLineWidth(2);
  for (double radius : {5.8, 9.4}) {
    UIBezierPath band;
    band.addArcWithCenter(centre, radius, from, to, true);
    c.strokePath(band);
  }
}

void drawBluetooth(DrawingContext& c) {
  UIBezierPath rune;
  rune.moveToPoint({2, 7});
  rune.addLineToPoint({9, 12.5});
  rune.addLineToPoint({5, 16});
  rune.addLineToPoint({5, 4});
  rune.addLineToPoint({9, 7.5});
  rune.addLineToPoint({2, 13});
  c.setLineWidth(1.4);
  c.setLineJoin(kCGLineJoinMiter);
  c.strokePath(rune);
}

void drawLock(DrawingContext& c) {
  c.fillPath(UIBezierPath::bezierPathWithRoundedRect(CGRectMake(2, 9, 9, 7), 1));
  UIBezierPath shackle;
  // The upper half of a circle, from (3.5, 9) over the top to (9.5, 9), so both ends meet the
  // body's upper edge.
  shackle.addArcWithCenter({6.5, 9}, 3, M_PI, 2 * M_PI, true);
  c.setLineWidth(1.6);
  c.strokePath(shackle);
}

void drawBattery(DrawingContext& c, int percent) {
  c.setLineWidth(1);
  // The half-point offsets let the 1-point line cover whole points: the outline reaches from 0 to
  // 23, where the terminal begins.
  c.strokePath(UIBezierPath::bezierPathWithRoundedRect(CGRectMake(0.5, 5.5, 22, 10), 2));
  c.fillRect(CGRectMake(23, 8.5, 2, 4));
  const double level = std::clamp(percent, 0, 100) / 100.0;
  // A full charge fills x = 2 to 21, one point clear of the outline; 50 percent is 9.5 wide. At 1
  // percent the 0.19 is raised to 1 so that it can be seen, while 0 draws nothing.
  if (level > 0) c.fillRect(CGRectMake(2, 7, std::max(1.0, 19 * level), 7));
}

const char* kindName(StatusBarGlyph::Kind kind) {
  switch (kind) {
    case StatusBarGlyph::Kind::Signal:
      return "signal";
    case StatusBarGlyph::Kind::Airplane:
      return "airplane";
    case StatusBarGlyph::Kind::WiFi:
      return "wifi";
    case StatusBarGlyph::Kind::Bluetooth:
      return "bluetooth";
    case StatusBarGlyph::Kind::Lock:
      return "lock";
    case StatusBarGlyph::Kind::Battery:
      return "battery";
  }
  return "";
}

}  // namespace

std::shared_ptr<StatusBarGlyph> StatusBarGlyph::make(Kind kind, CGRect frame, kg::ui::RGBA ink,
                                                     int batteryPercent) {
  auto glyph = kg::initWithFrame<StatusBarGlyph>(frame);
  glyph->kind_ = kind;
  glyph->ink_ = ink;
  glyph->batteryPercent_ = batteryPercent;
  glyph->setBackgroundColor(UIColor::clearColor());
  glyph->setUserInteractionEnabled(false);
  return glyph;
}

double StatusBarGlyph::widthOf(Kind kind) {
  switch (kind) {
    case Kind::Signal:
      return 20;
    case Kind::Airplane:
      return 17;
    case Kind::WiFi:
      return 17;
    case Kind::Bluetooth:
      return 11;
    case Kind::Lock:
      return 13;
    case Kind::Battery:
      return 26;
  }
  return 0;
}

void StatusBarGlyph::drawRect(kg::ui::DrawingContext& context, const CGRect&) {
  // Both colours are set before the switch because some glyphs mix fills and strokes.
  context.setFillColor(ink_);
  context.setStrokeColor(ink_);
  switch (kind_) {
    case Kind::Signal:
      drawSignal(context);
      break;
    case Kind::Airplane:
      drawAirplane(context);
      break;
    case Kind::WiFi:
      drawWiFi(context);
      break;
    case Kind::Bluetooth:
      drawBluetooth(context);
      break;
    case Kind::Lock:
      drawLock(context);
      break;
    case Kind::Battery:
      drawBattery(context, batteryPercent_);
      break;
  }
}

std::optional<kg::ui::TextLine> StatusBarGlyph::dumpText() const {
  std::string text = std::string("glyph ") + kindName(kind_);
  if (kind_ == Kind::Battery) text += " " + std::to_string(batteryPercent_) + "%";
  return kg::ui::TextLine{text};
}

void StatusBarGlyph::dumpFields(kg::ui::DumpFields& fields) const {
  UIView::dumpFields(fields);
  fields.add("glyph", kindName(kind_));
  if (kind_ == Kind::Battery) fields.add("level", batteryPercent_);
}

}  // namespace kg::app

/*
 * Shows, places and draws the keyboard as a subview of the window. No pointer to it is stored:
 * showing, placing, hiding and asking for its frame all find it by type through shownIn. The
 * field's keyboard and return key types are copied in on showing, and both the drawing and the
 * text dump pass them to keyboardRows for the keys.
 */
#include "Keyboard.h"

#include <KGUIKit/DrawingContext.h>
#include <KGUIKit/Dump.h>
#include <UIKit/UIDevice.h>
#include <UIKit/UIWindow.h>

#include <algorithm>

#include "DrawingStyles.h"

using kg::ui::RGBA;

std::shared_ptr<UIKeyboard> UIKeyboard::shownIn(const UIWindow& window) {
  // Looks at direct subviews, which is where showIn puts the keyboard.
  for (const auto& view : window.subviews()) {
    if (auto keyboard = std::dynamic_pointer_cast<UIKeyboard>(view)) return keyboard;
  }
  return nullptr;
}

CGRect UIKeyboard::frameIn(const UIWindow& window) {
  const CGSize size = window.bounds().size;
  const bool pad = UIDevice::currentDevice()->userInterfaceIdiom() == UIUserInterfaceIdiomPad;
  const double height = kg::ui::keyboardHeight(size, pad);
  // Full width along the bottom edge, with a height that depends on the window's size and the
  // idiom.
  return CGRectMake(0, size.height - height, size.width, height);
}

void UIKeyboard::showIn(UIWindow& window, const UITextField& field) {
  auto keyboard = shownIn(window);
  // Going from one field to another reuses the keyboard and just changes its types, so showIn does
  // not add a second one.
  if (!keyboard) {
    keyboard = kg::initWithFrame<UIKeyboard>(frameIn(window));
    // In UIKit hit testing passes over a view with interaction off, so the keyboard takes no
    // touches as a view.
    keyboard->setUserInteractionEnabled(false);
  }
  keyboard->keyboardType_ = field.keyboardType();
  keyboard->returnKeyType_ = field.returnKeyType();
  window.addSubview(keyboard);
  // Comes after adding, since placeIn looks the keyboard up in the window and does nothing when
  // there is none.
  placeIn(window);
}

void UIKeyboard::placeIn(UIWindow& window) {
  auto keyboard = shownIn(window);
  if (!keyboard) return;
  const CGRect frame = frameIn(window);
  keyboard->setFrame(frame);
  if (auto top = window.topModalView()) {
    CGRect panel = top->frame();
    // Keeps 8 points between panel and keyboard. With the keyboard at y 264 the room ends at 256,
    // so a panel 140 high at y 150, which would end at 290, moves to 116. One 250 high would land
    // at 6 and is held at 20 instead, overlapping the keyboard.
    const double room = frame.origin.y - 8;
    if (panel.origin.y + panel.size.height > room) {
      panel.origin.y = std::max(20.0, room - panel.size.height);
      top->setFrame(panel);
    }
  }
}

CGRect kg::ui::shownKeyboardFrame(const UIWindow& window) {
  auto keyboard = UIKeyboard::shownIn(window);
  // A zero rectangle means that no keyboard is shown.
  return keyboard ? keyboard->frame() : CGRectZero;
}

void UIKeyboard::hideIn(UIWindow& window) {
  if (auto keyboard = shownIn(window)) keyboard->removeFromSuperview();
}

namespace {

// The shift key's hollow arrow up, the delete key's left-pointing tag with
// a cross, as the phone draws them.
void drawGlyph(kg::ui::DrawingContext& context, const CGRect& face, bool shift) {
  const double cx = CGRectGetMidX(face), cy = CGRectGetMidY(face);
  // The shapes are laid out for a face whose shorter side is 44 points; one of 33 points draws
  // them at 0.75.
  const double s = std::min(face.size.width, face.size.height) / 44;
  UIBezierPath path;
  if (shift) {
    path.moveToPoint({cx, cy - 11 * s});
    path.addLineToPoint({cx + 10 * s, cy});
    path.addLineToPoint({cx + 5 * s, cy});
    path.addLineToPoint({cx + 5 * s, cy + 9 * s});
    path.addLineToPoint({cx - 5 * s, cy + 9 * s});
    path.addLineToPoint({cx - 5 * s, cy});
    path.addLineToPoint({cx - 10 * s, cy});
  } else {
    path.moveToPoint({cx - 13 * s, cy});
    path.addLineToPoint({cx - 6 * s, cy - 8 * s});
    path.addLineToPoint({cx + 12 * s, cy - 8 * s});
    path.addLineToPoint({cx + 12 * s, cy + 8 * s});
    path.addLineToPoint({cx - 6 * s, cy + 8 * s});
  }
  path.closePath();
  context.setStrokeColor(RGBA{1, 1, 1, 1});
  context.setLineWidth(2);
  context.setLineJoin(kCGLineJoinRound);
  context.strokePath(path);
  // The rest is the cross, which belongs to the delete key.
  if (shift) return;
  context.strokeLine({cx - 2 * s, cy - 4 * s}, {cx + 6 * s, cy + 4 * s});
  context.strokeLine({cx - 2 * s, cy + 4 * s}, {cx + 6 * s, cy - 4 * s});
}

void drawKey(kg::ui::DrawingContext& context, const CGRect& area, const kg::ui::KeyboardKey& key,
             double rowHeight) {
  // A key without a title is a spacer: it takes its width in the row and draws nothing.
  if (key.title.empty()) return;
  const double gap = 3;
  // The vertical inset is at most 6 points and shrinks on low rows: a row 40 high gets 5.
  const CGRect face = CGRectInset(area, gap, std::min(gap + 3, rowHeight / 8));
  // The shadow goes first, one point lower, so that the face drawn over it leaves a thin edge at
  // the bottom.
  context.setFillColor(RGBA{0, 0, 0, 0.4});
  context.fillPath(UIBezierPath::bezierPathWithRoundedRect(
      CGRectMake(face.origin.x, face.origin.y + 1, face.size.width, face.size.height), 5));
  const auto shape = UIBezierPath::bezierPathWithRoundedRect(face, 5);
  if (key.blue) {
    kg::ui::fillVerticalGradient(context, shape, face, {0.35, 0.55, 0.95, 1}, {0.1, 0.3, 0.85, 1});
  } else if (key.function) {
    kg::ui::fillVerticalGradient(context, shape, face, {0.55, 0.58, 0.64, 1},
                                 {0.42, 0.45, 0.52, 1});
  } else {
    kg::ui::fillVerticalGradient(context, shape, face, {0.98, 0.98, 0.98, 1},
                                 {0.86, 0.86, 0.88, 1});
  }
  const bool light = key.blue || key.function;
  // These two titles choose a glyph and are not drawn as text.
  if (key.title == "shift" || key.title == "del") {
    drawGlyph(context, face, key.title == "shift");
    return;
  }
  const bool word = key.title.size() > 1 && key.title != ".com";
  // One character or ".com" gets 22 points, a word of up to six characters such as "return" 15,
  // and a longer one 12.
  const double size = word ? (key.title.size() > 6 ? 12 : 15) : 22;
  auto style = kg::ui::panelTextStyle(size, true, light ? RGBA{1, 1, 1, 1} : RGBA{0, 0, 0, 1},
                                      light ? RGBA{0, 0, 0, 0.35} : RGBA{1, 1, 1, 0.8});
  // "Emergency Call" takes two lines.
  const bool twoWords = word && key.title.find(' ') != std::string::npos;
  style.numberOfLines = twoWords ? 2 : 1;
  if (twoWords) style.pointSize = 11;
  if (key.letters.empty()) {
    context.drawText(key.title, style, face);
    return;
  }
  // A key with letters puts its title in the upper half and the letters, at 10 points, in the
  // lower.
  const double half = face.size.height / 2;
  context.drawText(key.title, style,
                   CGRectMake(face.origin.x, face.origin.y + 2, face.size.width, half));
  style.pointSize = 10;
  context.drawText(key.letters, style,
                   CGRectMake(face.origin.x, face.origin.y + half, face.size.width, half - 4));
}

}  // namespace

void UIKeyboard::drawRect(kg::ui::DrawingContext& context, const CGRect& rect) {
  kg::ui::fillVerticalGradient(context, UIBezierPath::bezierPathWithRect(rect), rect,
                               {0.56, 0.58, 0.63, 1}, {0.34, 0.36, 0.42, 1});
  const auto rows = kg::ui::keyboardRows(keyboardType_, returnKeyType_);
  // The widest row sets the unit and the others are centred: 10 units over 320 points make 32
  // each, so a row of 9 is 288 wide and starts at 16. Some row must have a width, as `units` is
  // divided by.
  double units = 0;
  for (const auto& row : rows) {
    double width = 0;
    for (const auto& key : row) width += key.width;
    units = std::max(units, width);
  }
  const double unit = rect.size.width / units;
  // Four points stay free above the first row. The number of rows is a divisor and must not be
  // zero.
  const double rowHeight = (rect.size.height - 4) / static_cast<double>(rows.size());
  for (std::size_t r = 0; r < rows.size(); ++r) {
    double width = 0;
    for (const auto& key : rows[r]) width += key.width * unit;
    double x = (rect.size.width - width) / 2;
    for (const auto& key : rows[r]) {
      drawKey(context, CGRectMake(x, 4 + r * rowHeight, key.width * unit, rowHeight), key,
              rowHeight);
      x += key.width * unit;
    }
  }
}

void UIKeyboard::dumpFields(kg::ui::DumpFields& fields) const {
  UIView::dumpFields(fields);
  fields.add("keyboardType", keyboardType_);
  fields.add("returnKeyType", returnKeyType_);
  fields.add("returnKey", kg::ui::returnKeyTitle(returnKeyType_));
}

std::optional<kg::ui::TextLine> UIKeyboard::dumpText() const {
  std::string text = "keyboard (" + kg::ui::keyboardTypeName(keyboardType_) + ")";
  const auto rows = kg::ui::keyboardRows(keyboardType_, returnKeyType_);
  // Just the bottom row is told, to keep the line short; back() needs at least one row.
  for (const auto& key : rows.back()) {
    text += " " + kg::ui::quotedText(key.title);
  }
  return kg::ui::TextLine{text};
}

#include "Keyboard.h"

#include <KGUIKit/DrawingContext.h>
#include <KGUIKit/Dump.h>
#include <UIKit/UIScreen.h>
#include <UIKit/UIWindow.h>

#include <algorithm>

#include "ButtonPanel.h"

namespace {
constexpr double kKeyboardHeight = 216;

std::shared_ptr<UIKeyboard> keyboardOf(UIWindow& window) {
  for (const auto& view : window.subviews()) {
    if (auto keyboard = std::dynamic_pointer_cast<UIKeyboard>(view)) return keyboard;
  }
  return nullptr;
}
}  // namespace

CGRect UIKeyboard::keyboardFrame() {
  const CGRect screen = UIScreen::mainScreen()->bounds();
  return CGRectMake(0, screen.size.height - kKeyboardHeight, screen.size.width, kKeyboardHeight);
}

void UIKeyboard::showIn(UIWindow& window) {
  auto keyboard = keyboardOf(window);
  if (!keyboard) {
    keyboard = kg::initWithFrame<UIKeyboard>(keyboardFrame());
    keyboard->setUserInteractionEnabled(false);
  }
  window.addSubview(keyboard);
  if (auto top = window.topModalView()) {
    CGRect frame = top->frame();
    const double room = keyboardFrame().origin.y - 8;
    if (frame.origin.y + frame.size.height > room) {
      frame.origin.y = std::max(20.0, room - frame.size.height);
      top->setFrame(frame);
    }
  }
}

void UIKeyboard::hideIn(UIWindow& window) {
  if (auto keyboard = keyboardOf(window)) keyboard->removeFromSuperview();
}

void UIKeyboard::drawRect(kg::ui::DrawingContext& context, const CGRect& rect) {
  using kg::ui::RGBA;
  kg::ui::fillVerticalGradient(context, UIBezierPath::bezierPathWithRect(rect), rect,
                               {0.56, 0.58, 0.63, 1}, {0.34, 0.36, 0.42, 1});
  const char* rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  const double keyWidth = rect.size.width / 10, keyHeight = 42, gap = 3;
  auto key = [&](const CGRect& area, const std::string& title, bool dark, double size) {
    const CGRect face = CGRectInset(area, gap, gap + 3);
    context.setFillColor(RGBA{0, 0, 0, 0.4});
    context.fillPath(UIBezierPath::bezierPathWithRoundedRect(
        CGRectMake(face.origin.x, face.origin.y + 1, face.size.width, face.size.height), 5));
    const auto shape = UIBezierPath::bezierPathWithRoundedRect(face, 5);
    if (dark) {
      kg::ui::fillVerticalGradient(context, shape, face, {0.55, 0.58, 0.64, 1},
                                   {0.42, 0.45, 0.52, 1});
    } else {
      kg::ui::fillVerticalGradient(context, shape, face, {0.98, 0.98, 0.98, 1},
                                   {0.86, 0.86, 0.88, 1});
    }
    auto style = kg::ui::panelTextStyle(size, !dark || size < 16,
                                        dark ? RGBA{1, 1, 1, 1} : RGBA{0, 0, 0, 1}, {});
    style.numberOfLines = 1;
    context.drawText(title, style, face);
  };
  for (int r = 0; r < 3; ++r) {
    const std::string letters = rows[r];
    const double left = (rect.size.width - letters.size() * keyWidth) / 2;
    for (std::size_t i = 0; i < letters.size(); ++i) {
      key(CGRectMake(left + i * keyWidth, 4 + r * (keyHeight + 12), keyWidth, keyHeight + 12),
          std::string(1, letters[i]), false, 22);
    }
  }
  const double y3 = 4 + 2 * (keyHeight + 12), y4 = 4 + 3 * (keyHeight + 12);
  key(CGRectMake(0, y3, keyWidth * 1.4, keyHeight + 12), "shift", true, 11);
  key(CGRectMake(rect.size.width - keyWidth * 1.4, y3, keyWidth * 1.4, keyHeight + 12), "del", true,
      12);
  key(CGRectMake(0, y4, keyWidth * 2.5, keyHeight + 12), ".?123", true, 14);
  key(CGRectMake(keyWidth * 2.5, y4, keyWidth * 5, keyHeight + 12), "space", false, 14);
  key(CGRectMake(keyWidth * 7.5, y4, keyWidth * 2.5, keyHeight + 12), "return", true, 14);
}

std::optional<kg::ui::TextLine> UIKeyboard::dumpText() const {
  return kg::ui::TextLine{"keyboard"};
}

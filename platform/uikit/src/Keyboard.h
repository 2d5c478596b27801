#pragma once
// The on-screen keyboard stand-in: shown at the bottom of the screen while a
// text field of the window is first responder, drawn as the phone's letter
// keyboard. Its keys are not touched; the text arrives through UIKeyInput.
#include <UIKit/UIView.h>

#include <memory>

class UIKeyboard : public UIView {
 public:
  const char* className() const override { return "UIKeyboard"; }
  // The keyboard's frame: the bottom 216 points of the screen.
  static CGRect keyboardFrame();
  // Puts the keyboard on top of the window (moving a presented alert up
  // above it); hides it.
  static void showIn(UIWindow& window);
  static void hideIn(UIWindow& window);

  void drawRect(kg::ui::DrawingContext& context, const CGRect& rect) override;
  bool drawsBackgroundColor() const override { return false; }
  std::optional<kg::ui::TextLine> dumpText() const override;
};

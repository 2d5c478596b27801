#pragma once
// The on-screen keyboard stand-in: shown at the bottom of the window while a
// text field of the window is first responder, with the keys of that
// field's keyboard type and return key type. Its keys are not touched; the
// text arrives through UIKeyInput.
#include <KGUIKit/Keyboard.h>
#include <UIKit/UIView.h>

#include <memory>

class UIKeyboard : public UIView {
 public:
  const char* className() const override { return "UIKeyboard"; }
  // The bottom of the window, as high as the device's keyboard in the
  // window's orientation.
  static CGRect frameIn(const UIWindow& window);
  // Puts the keyboard for `field` on top of the window (moving a presented
  // alert up above it); hides it.
  static void showIn(UIWindow& window, const UITextField& field);
  static void hideIn(UIWindow& window);
  // The keyboard shown in the window; nothing while none is.
  static std::shared_ptr<UIKeyboard> shownIn(const UIWindow& window);
  // After the window turned.
  static void placeIn(UIWindow& window);

  void drawRect(kg::ui::DrawingContext& context, const CGRect& rect) override;
  bool drawsBackgroundColor() const override { return false; }
  void dumpFields(kg::ui::DumpFields& fields) const override;
  // The kind and the bottom row of keys, where the kinds differ.
  std::optional<kg::ui::TextLine> dumpText() const override;

 private:
  UIKeyboardType keyboardType_ = UIKeyboardTypeDefault;
  UIReturnKeyType returnKeyType_ = UIReturnKeyDefault;
};

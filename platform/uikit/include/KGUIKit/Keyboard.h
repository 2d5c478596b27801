#pragma once
// What the on-screen keyboard shows for a field: its rows of keys, from the
// field's keyboard type, and its return key's title, from the return key
// type. The keys are drawn and dumped; the text still arrives through
// UIKeyInput.
#include <UIKit/UITextField.h>

#include <string>
#include <vector>

class UIWindow;

namespace kg::ui {

struct KeyboardKey {
  std::string title;
  // The letters under a number pad's digit.
  std::string letters;
  // Widths are in key units; a row's units share the keyboard's width.
  double width = 1;
  // Shift, delete, the plane switch: the darker keys.
  bool function = false;
  // The return key when it does something other than a new line.
  bool blue = false;
};
using KeyboardRow = std::vector<KeyboardKey>;

// "return" for the default; number and phone pads have none (empty).
std::string returnKeyTitle(UIReturnKeyType type);
std::vector<KeyboardRow> keyboardRows(UIKeyboardType keyboard, UIReturnKeyType returnKey);
// "e-mail address", "number pad", ...
std::string keyboardTypeName(UIKeyboardType keyboard);
// Where the keyboard is in the window's coordinates; empty while none is
// shown.
CGRect shownKeyboardFrame(const UIWindow& window);
// The keyboard's height on this device for a screen of `size` (landscape
// when wider than tall).
double keyboardHeight(const CGSize& size, bool pad);

}  // namespace kg::ui

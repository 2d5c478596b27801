#include <KGUIKit/Keyboard.h>

namespace kg::ui {
namespace {

KeyboardKey key(std::string title, double width = 1) {
  return {std::move(title), "", width, false, false};
}

KeyboardKey fn(std::string title, double width) {
  return {std::move(title), "", width, true, false};
}

KeyboardRow letters(const std::string& keys) {
  KeyboardRow row;
  for (char c : keys) row.push_back(key(std::string(1, c)));
  return row;
}

KeyboardKey returnKey(UIReturnKeyType type) {
  // A return key that acts on the text is blue; a new line or the next
  // field is not.
  const bool blue = type != UIReturnKeyDefault && type != UIReturnKeyNext;
  return {returnKeyTitle(type), "", 2.5, !blue, blue};
}

std::vector<KeyboardRow> pad(const KeyboardKey& bottomLeft) {
  static const char* const kLetters[] = {"",    "ABC",  "DEF", "GHI", "JKL",
                                         "MNO", "PQRS", "TUV", "WXYZ"};
  std::vector<KeyboardRow> rows(3);
  for (int digit = 1; digit <= 9; ++digit) {
    rows[(digit - 1) / 3].push_back({std::to_string(digit), kLetters[digit - 1], 1, false, false});
  }
  rows.push_back({bottomLeft, key("0"), fn("del", 1)});
  return rows;
}

}  // namespace

std::string returnKeyTitle(UIReturnKeyType type) {
  switch (type) {
    case UIReturnKeyGo:
      return "Go";
    case UIReturnKeyGoogle:
    case UIReturnKeySearch:
    case UIReturnKeyYahoo:
      return "Search";
    case UIReturnKeyJoin:
      return "Join";
    case UIReturnKeyNext:
      return "Next";
    case UIReturnKeyRoute:
      return "Route";
    case UIReturnKeySend:
      return "Send";
    case UIReturnKeyDone:
      return "Done";
    case UIReturnKeyEmergencyCall:
      return "Emergency Call";
    default:
      return "return";
  }
}

std::string keyboardTypeName(UIKeyboardType keyboard) {
  static const char* const kNames[] = {
      "default",   "ASCII capable",  "numbers and punctuation", "URL",         "number pad",
      "phone pad", "name phone pad", "e-mail address",          "decimal pad", "Twitter"};
  return keyboard >= 0 && keyboard <= UIKeyboardTypeTwitter ? kNames[keyboard] : kNames[0];
}

std::vector<KeyboardRow> keyboardRows(UIKeyboardType keyboard, UIReturnKeyType returnType) {
  switch (keyboard) {
    case UIKeyboardTypeNumberPad:
      return pad(fn("", 1));
    case UIKeyboardTypePhonePad:
      return pad(fn("+*#", 1));
    case UIKeyboardTypeDecimalPad:
      return pad(key("."));
    default:
      break;
  }
  std::vector<KeyboardRow> rows;
  KeyboardRow third;
  if (keyboard == UIKeyboardTypeNumbersAndPunctuation) {
    rows = {letters("1234567890"), letters("-/:;()$&@\"")};
    third = {fn("#+=", 1.4)};
    for (const char* mark : {".", ",", "?", "!", "'"}) third.push_back(key(mark, 1.4));
  } else {
    rows = {letters("QWERTYUIOP"), letters("ASDFGHJKL")};
    third = letters("ZXCVBNM");
    third.insert(third.begin(), fn("shift", 1.4));
  }
  third.push_back(fn("del", 1.4));
  rows.push_back(third);
  const KeyboardKey plane =
      fn(keyboard == UIKeyboardTypeNumbersAndPunctuation ? "ABC" : ".?123", 2.5);
  switch (keyboard) {
    case UIKeyboardTypeURL:
      rows.push_back(
          {plane, key(".", 1.25), key("/", 1.25), key(".com", 2.5), returnKey(returnType)});
      break;
    case UIKeyboardTypeEmailAddress:
      rows.push_back({plane, key("space", 3), key("@"), key("."), returnKey(returnType)});
      break;
    case UIKeyboardTypeTwitter:
      rows.push_back({plane, key("@"), key("space", 3), key("#"), returnKey(returnType)});
      break;
    default:
      rows.push_back({plane, key("space", 5), returnKey(returnType)});
  }
  return rows;
}

double keyboardHeight(const CGSize& size, bool pad) {
  const bool landscape = size.width > size.height;
  if (pad) return landscape ? 352 : 264;
  return landscape ? 162 : 216;
}

}  // namespace kg::ui

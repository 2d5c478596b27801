#pragma once
// A one-line text field. A tap makes it the first responder (if its
// delegate agrees), which shows the keyboard; the keyboard's keys (through
// UIKeyInput: `kgsim type` and `kgsim key`) then edit the text at its end,
// each change first offered to the delegate. Return asks the delegate and
// then sends the editing-did-end-on-exit event, after which the field gives
// up the keyboard when that event has an action. Tab moves to the window's
// next field, as a hardware keyboard's does.
#include <UIKit/UIControl.h>
#include <UIKit/UIFont.h>
#include <UIKit/UIKeyInput.h>
#include <UIKit/UILabel.h>

#include <memory>
#include <string>

class UITextField;

struct NSRange {
  std::size_t location = 0;
  std::size_t length = 0;
};

using UITextBorderStyle = int;
inline constexpr UITextBorderStyle UITextBorderStyleNone = 0;
inline constexpr UITextBorderStyle UITextBorderStyleLine = 1;
inline constexpr UITextBorderStyle UITextBorderStyleBezel = 2;
inline constexpr UITextBorderStyle UITextBorderStyleRoundedRect = 3;

using UITextFieldViewMode = int;
inline constexpr UITextFieldViewMode UITextFieldViewModeNever = 0;
inline constexpr UITextFieldViewMode UITextFieldViewModeWhileEditing = 1;
inline constexpr UITextFieldViewMode UITextFieldViewModeUnlessEditing = 2;
inline constexpr UITextFieldViewMode UITextFieldViewModeAlways = 3;

// The keyboard's kinds give the keyboard its keys (see KGUIKit/Keyboard.h).
using UIKeyboardType = int;
inline constexpr UIKeyboardType UIKeyboardTypeDefault = 0;
inline constexpr UIKeyboardType UIKeyboardTypeASCIICapable = 1;
inline constexpr UIKeyboardType UIKeyboardTypeNumbersAndPunctuation = 2;
inline constexpr UIKeyboardType UIKeyboardTypeURL = 3;
inline constexpr UIKeyboardType UIKeyboardTypeNumberPad = 4;
inline constexpr UIKeyboardType UIKeyboardTypePhonePad = 5;
inline constexpr UIKeyboardType UIKeyboardTypeNamePhonePad = 6;
inline constexpr UIKeyboardType UIKeyboardTypeEmailAddress = 7;
inline constexpr UIKeyboardType UIKeyboardTypeDecimalPad = 8;
inline constexpr UIKeyboardType UIKeyboardTypeTwitter = 9;
using UITextAutocapitalizationType = int;
inline constexpr UITextAutocapitalizationType UITextAutocapitalizationTypeNone = 0;
inline constexpr UITextAutocapitalizationType UITextAutocapitalizationTypeWords = 1;
inline constexpr UITextAutocapitalizationType UITextAutocapitalizationTypeSentences = 2;
using UITextAutocorrectionType = int;
inline constexpr UITextAutocorrectionType UITextAutocorrectionTypeDefault = 0;
inline constexpr UITextAutocorrectionType UITextAutocorrectionTypeNo = 1;
inline constexpr UITextAutocorrectionType UITextAutocorrectionTypeYes = 2;
using UIReturnKeyType = int;
inline constexpr UIReturnKeyType UIReturnKeyDefault = 0;
inline constexpr UIReturnKeyType UIReturnKeyGo = 1;
inline constexpr UIReturnKeyType UIReturnKeyGoogle = 2;
inline constexpr UIReturnKeyType UIReturnKeyJoin = 3;
inline constexpr UIReturnKeyType UIReturnKeyNext = 4;
inline constexpr UIReturnKeyType UIReturnKeyRoute = 5;
inline constexpr UIReturnKeyType UIReturnKeySearch = 6;
inline constexpr UIReturnKeyType UIReturnKeySend = 7;
inline constexpr UIReturnKeyType UIReturnKeyYahoo = 8;
inline constexpr UIReturnKeyType UIReturnKeyDone = 9;
inline constexpr UIReturnKeyType UIReturnKeyEmergencyCall = 10;

class UITextFieldDelegate {
 public:
  virtual ~UITextFieldDelegate() = default;
  virtual bool textFieldShouldBeginEditing(const std::shared_ptr<UITextField>& /*textField*/) {
    return true;
  }
  virtual void textFieldDidBeginEditing(const std::shared_ptr<UITextField>& /*textField*/) {}
  virtual bool textFieldShouldEndEditing(const std::shared_ptr<UITextField>& /*textField*/) {
    return true;
  }
  virtual void textFieldDidEndEditing(const std::shared_ptr<UITextField>& /*textField*/) {}
  // textField:shouldChangeCharactersInRange:replacementString:, the range in
  // bytes of the UTF-8 text.
  virtual bool textField(const std::shared_ptr<UITextField>& /*textField*/,
                         const NSRange& /*shouldChangeCharactersInRange*/,
                         const std::string& /*replacementString*/) {
    return true;
  }
  virtual bool textFieldShouldClear(const std::shared_ptr<UITextField>& /*textField*/) {
    return true;
  }
  virtual bool textFieldShouldReturn(const std::shared_ptr<UITextField>& /*textField*/) {
    return true;
  }
};

class UITextField : public UIControl, public UIKeyInput {
 public:
  const char* className() const override { return "UITextField"; }
  bool initWithFrame(const CGRect& frame) override;

  const std::string& text() const { return text_; }
  // Sends no event.
  void setText(std::string text) { text_ = std::move(text); }
  const std::string& placeholder() const { return placeholder_; }
  void setPlaceholder(std::string placeholder) { placeholder_ = std::move(placeholder); }
  const std::shared_ptr<UIFont>& font() const { return font_; }
  void setFont(std::shared_ptr<UIFont> font);
  const std::shared_ptr<UIColor>& textColor() const { return textColor_; }
  void setTextColor(std::shared_ptr<UIColor> color);
  UITextAlignment textAlignment() const { return textAlignment_; }
  void setTextAlignment(UITextAlignment alignment) { textAlignment_ = alignment; }
  UITextBorderStyle borderStyle() const { return borderStyle_; }
  void setBorderStyle(UITextBorderStyle style) { borderStyle_ = style; }
  UIKeyboardType keyboardType() const { return keyboardType_; }
  void setKeyboardType(UIKeyboardType type) { keyboardType_ = type; }
  UITextAutocapitalizationType autocapitalizationType() const { return autocapitalization_; }
  void setAutocapitalizationType(UITextAutocapitalizationType type) { autocapitalization_ = type; }
  UITextAutocorrectionType autocorrectionType() const { return autocorrection_; }
  void setAutocorrectionType(UITextAutocorrectionType type) { autocorrection_ = type; }
  bool isSecureTextEntry() const { return secure_; }
  void setSecureTextEntry(bool secure) { secure_ = secure; }
  UIReturnKeyType returnKeyType() const { return returnKeyType_; }
  void setReturnKeyType(UIReturnKeyType type) { returnKeyType_ = type; }
  UITextFieldViewMode clearButtonMode() const { return clearButtonMode_; }
  void setClearButtonMode(UITextFieldViewMode mode) { clearButtonMode_ = mode; }
  // Return does nothing while the text is empty.
  bool enablesReturnKeyAutomatically() const { return enablesReturnKey_; }
  void setEnablesReturnKeyAutomatically(bool enables) { enablesReturnKey_ = enables; }
  // Not owned.
  std::shared_ptr<UITextFieldDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<UITextFieldDelegate> delegate) { delegate_ = std::move(delegate); }
  bool isEditing() const { return editing_; }

  bool canBecomeFirstResponder() const override { return isEnabled(); }
  bool becomeFirstResponder() override;
  bool canResignFirstResponder() const override;
  bool resignFirstResponder() override;

  // UIKeyInput: "\n" is Return, "\t" Tab, anything else typed text.
  bool hasText() const override { return !text_.empty(); }
  void insertText(const std::string& text) override;
  void deleteBackward() override;

  // Where the clear button is, in the field's coordinates; empty while it
  // is not shown.
  CGRect clearButtonRect() const;
  // Our own: where the text goes, inside the border and left of the clear
  // button.
  CGRect textRect() const;
  // Our own: the end of the text that fits while editing, where the caret
  // is (the beginning has scrolled out); the whole text otherwise, which a
  // text too long for the field ends in an ellipsis when drawn.
  std::string visibleText() const;

  void drawRect(kg::ui::DrawingContext& context, const CGRect& rect) override;
  bool drawsBackgroundColor() const override {
    return borderStyle_ != UITextBorderStyleRoundedRect;
  }
  void dumpFields(kg::ui::DumpFields& fields) const override;
  // `text field "abc"` or `text field placeholder "Name"`, with "(editing)"
  // and, when the beginning has scrolled out, `showing "…"`.
  std::optional<kg::ui::TextLine> dumpText() const override;

 protected:
  void touchEndedInside(const UITouch& touch) override;

 private:
  std::shared_ptr<UITextField> self();
  bool replace(const NSRange& range, const std::string& replacement);
  void pressReturn();
  void focusNextField();
  std::string shownText() const;

  std::string text_;
  std::string placeholder_;
  std::shared_ptr<UIFont> font_;
  std::shared_ptr<UIColor> textColor_;
  UITextAlignment textAlignment_ = UITextAlignmentLeft;
  UITextBorderStyle borderStyle_ = UITextBorderStyleNone;
  UIKeyboardType keyboardType_ = UIKeyboardTypeDefault;
  UITextAutocapitalizationType autocapitalization_ = UITextAutocapitalizationTypeSentences;
  UITextAutocorrectionType autocorrection_ = UITextAutocorrectionTypeDefault;
  bool secure_ = false;
  UIReturnKeyType returnKeyType_ = UIReturnKeyDefault;
  UITextFieldViewMode clearButtonMode_ = UITextFieldViewModeNever;
  bool enablesReturnKey_ = false;
  std::weak_ptr<UITextFieldDelegate> delegate_;
  bool editing_ = false;
};

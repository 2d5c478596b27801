#pragma once
// A view that shows text.
#include <UIKit/UIFont.h>
#include <UIKit/UIView.h>

#include <memory>
#include <string>

using UITextAlignment = int;
inline constexpr UITextAlignment UITextAlignmentLeft = 0;
inline constexpr UITextAlignment UITextAlignmentCenter = 1;
inline constexpr UITextAlignment UITextAlignmentRight = 2;

using UILineBreakMode = int;
inline constexpr UILineBreakMode UILineBreakModeWordWrap = 0;
inline constexpr UILineBreakMode UILineBreakModeCharacterWrap = 1;
inline constexpr UILineBreakMode UILineBreakModeClip = 2;
inline constexpr UILineBreakMode UILineBreakModeHeadTruncation = 3;
inline constexpr UILineBreakMode UILineBreakModeTailTruncation = 4;
inline constexpr UILineBreakMode UILineBreakModeMiddleTruncation = 5;

// As on the phone: system font of 17 points, black text, no shadow (its
// offset (0, -1) is used once a shadow colour is set), left aligned, one
// line, white background, no user interaction.
class UILabel : public UIView {
 public:
  const char* className() const override { return "UILabel"; }
  bool initWithFrame(const CGRect& frame) override;

  const std::string& text() const { return text_; }
  std::string accessibilityLabel() const override;
  void setText(std::string text) { text_ = std::move(text); }
  const std::shared_ptr<UIFont>& font() const { return font_; }
  // Nothing restores the system font of 17 points.
  void setFont(std::shared_ptr<UIFont> font);
  const std::shared_ptr<UIColor>& textColor() const { return textColor_; }
  void setTextColor(std::shared_ptr<UIColor> color);
  const std::shared_ptr<UIColor>& shadowColor() const { return shadowColor_; }
  void setShadowColor(std::shared_ptr<UIColor> color) { shadowColor_ = std::move(color); }
  CGSize shadowOffset() const { return shadowOffset_; }
  void setShadowOffset(const CGSize& offset) { shadowOffset_ = offset; }
  UITextAlignment textAlignment() const { return textAlignment_; }
  void setTextAlignment(UITextAlignment alignment) { textAlignment_ = alignment; }
  // 0 means as many lines as the text needs.
  int numberOfLines() const { return numberOfLines_; }
  void setNumberOfLines(int lines) { numberOfLines_ = lines; }
  UILineBreakMode lineBreakMode() const { return lineBreakMode_; }
  void setLineBreakMode(UILineBreakMode mode) { lineBreakMode_ = mode; }

  // Its font, colours, alignment, lines and shadow as one text style.
  kg::ui::TextStyle textStyle() const;

  void drawRect(kg::ui::DrawingContext& context, const CGRect& rect) override;
  void dumpFields(kg::ui::DumpFields& fields) const override;
  std::optional<kg::ui::TextLine> dumpText() const override;

 private:
  std::string text_;
  std::shared_ptr<UIFont> font_;
  std::shared_ptr<UIColor> textColor_;
  std::shared_ptr<UIColor> shadowColor_;
  CGSize shadowOffset_{0, -1};
  UITextAlignment textAlignment_ = UITextAlignmentLeft;
  int numberOfLines_ = 1;
  UILineBreakMode lineBreakMode_ = UILineBreakModeTailTruncation;
};

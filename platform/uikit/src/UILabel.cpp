/*
 * Shows a string with a font, colour, optional shadow, alignment and line settings. These are kept
 * as separate fields, and textStyle() gathers them afresh at each drawing for the context to use.
 * The initialiser and the setters fill in a default font and text colour.
 */
#include <KGUIKit/DrawingContext.h>
#include <KGUIKit/Dump.h>
#include <UIKit/UILabel.h>

#include <algorithm>

namespace {
// Fonts do not change once made.
const std::shared_ptr<UIFont>& labelFont() {
  static const auto font = UIFont::systemFontOfSize(UIFont::labelFontSize());
  return font;
}
}  // namespace

bool UILabel::initWithFrame(const CGRect& frame) {
  if (!UIView::initWithFrame(frame)) return false;
  font_ = labelFont();
  textColor_ = UIColor::blackColor();
  setBackgroundColor(UIColor::whiteColor());
  setUserInteractionEnabled(false);
  return true;
}

void UILabel::setFont(std::shared_ptr<UIFont> font) {
  // Null brings back the default font and does not leave the label without one.
  font_ = font ? std::move(font) : labelFont();
}

void UILabel::setTextColor(std::shared_ptr<UIColor> color) {
  textColor_ = color ? std::move(color) : UIColor::blackColor();
}

kg::ui::TextStyle UILabel::textStyle() const {
  kg::ui::TextStyle style;
  // The fallbacks here serve a label whose font or colour has not been set, as before
  // initWithFrame has run.
  style.pointSize = font_ ? font_->pointSize() : 17;
  style.bold = font_ && font_->isBold();
  style.color = textColor_ ? kg::ui::rgbaOf(*textColor_) : kg::ui::RGBA{0, 0, 0, 1};
  // The offset is passed on only together with a shadow colour; alone it has no effect.
  if (shadowColor_) {
    style.shadowColor = kg::ui::rgbaOf(*shadowColor_);
    style.shadowOffset = shadowOffset_;
  }
  style.alignment = textAlignment_;
  // A negative count is treated as 0.
  style.numberOfLines = std::max(numberOfLines_, 0);
  style.lineBreakMode = lineBreakMode_;
  return style;
}

void UILabel::drawRect(kg::ui::DrawingContext& context, const CGRect& rect) {
  context.drawText(text_, textStyle(), rect);
}

std::string UILabel::accessibilityLabel() const {
  std::string own = UIView::accessibilityLabel();
  // A label set explicitly wins over the text shown.
  return own.empty() ? text_ : own;
}

std::optional<kg::ui::TextLine> UILabel::dumpText() const {
  // An empty label adds no text line to the dump, though dumpFields still lists its fields.
  if (text_.empty()) return std::nullopt;
  return kg::ui::TextLine{"label " + kg::ui::quotedText(text_)};
}

void UILabel::dumpFields(kg::ui::DumpFields& fields) const {
  UIView::dumpFields(fields);
  fields.add("text", text_);
  fields.add("font", font_.get());
  fields.add("textColor", textColor_.get());
  fields.add("shadowColor", shadowColor_.get());
  fields.add("shadowOffset", shadowOffset_);
  fields.add("textAlignment", textAlignment_);
  fields.add("numberOfLines", numberOfLines_);
}

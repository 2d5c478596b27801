#include <KGUIKit/Dump.h>
#include <UIKit/UILabel.h>

bool UILabel::initWithFrame(const CGRect& frame) {
  if (!UIView::initWithFrame(frame)) return false;
  font_ = UIFont::systemFontOfSize(UIFont::labelFontSize());
  textColor_ = UIColor::blackColor();
  setBackgroundColor(UIColor::whiteColor());
  setUserInteractionEnabled(false);
  return true;
}

void UILabel::setFont(std::shared_ptr<UIFont> font) {
  font_ = font ? std::move(font) : UIFont::systemFontOfSize(UIFont::labelFontSize());
}

void UILabel::setTextColor(std::shared_ptr<UIColor> color) {
  textColor_ = color ? std::move(color) : UIColor::blackColor();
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

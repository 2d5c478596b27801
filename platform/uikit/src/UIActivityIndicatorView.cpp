#include <KGUIKit/Dump.h>
#include <UIKit/UIActivityIndicatorView.h>

bool UIActivityIndicatorView::initWithFrame(const CGRect& frame) {
  if (!UIView::initWithFrame(frame)) return false;
  setHidden(true);
  return true;
}

bool UIActivityIndicatorView::initWithActivityIndicatorStyle(UIActivityIndicatorViewStyle style) {
  double side = style == UIActivityIndicatorViewStyleWhiteLarge ? 37 : 20;
  if (!initWithFrame(CGRectMake(0, 0, side, side))) return false;
  style_ = style;
  return true;
}

void UIActivityIndicatorView::startAnimating() {
  animating_ = true;
  if (hidesWhenStopped_) setHidden(false);
}

void UIActivityIndicatorView::stopAnimating() {
  animating_ = false;
  if (hidesWhenStopped_) setHidden(true);
}

void UIActivityIndicatorView::setHidesWhenStopped(bool hides) {
  hidesWhenStopped_ = hides;
  if (hides && !animating_) setHidden(true);
}

void UIActivityIndicatorView::dumpFields(kg::ui::DumpFields& fields) const {
  UIView::dumpFields(fields);
  fields.add("style", style_);
  fields.add("animating", animating_);
}

#include <KGUIKit/Dump.h>
#include <UIKit/UIImageView.h>

bool UIImageView::initWithFrame(const CGRect& frame) {
  if (!UIView::initWithFrame(frame)) return false;
  setUserInteractionEnabled(false);
  return true;
}

bool UIImageView::initWithImage(std::shared_ptr<UIImage> image) {
  CGSize size = image ? image->size() : CGSizeZero;
  if (!initWithFrame({CGPointZero, size})) return false;
  image_ = std::move(image);
  return true;
}

CGSize UIImageView::sizeThatFits(const CGSize& /*size*/) const {
  return image_ ? image_->size() : CGSizeZero;
}

void UIImageView::dumpFields(kg::ui::DumpFields& fields) const {
  UIView::dumpFields(fields);
  fields.add("image", image_.get());
}

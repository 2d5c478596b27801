/*
 * Draws one image in a view, placed by the content mode, and takes the view's natural size from
 * that image. Without an image it draws nothing and its fitting size is zero.
 */
#include <KGUIKit/DrawingContext.h>
#include <KGUIKit/Dump.h>
#include <UIKit/UIImageView.h>

#include "ImagePlacement.h"

bool UIImageView::initWithFrame(const CGRect& frame) {
  if (!UIView::initWithFrame(frame)) return false;
  setUserInteractionEnabled(false);
  return true;
}

bool UIImageView::initWithImage(std::shared_ptr<UIImage> image) {
  // A null image is accepted and gives an empty frame.
  CGSize size = image ? image->size() : CGSizeZero;
  if (!initWithFrame({CGPointZero, size})) return false;
  image_ = std::move(image);
  return true;
}

CGSize UIImageView::sizeThatFits(const CGSize& /*size*/) const {
  return image_ ? image_->size() : CGSizeZero;
}

void UIImageView::drawRect(kg::ui::DrawingContext& context, const CGRect& rect) {
  if (!image_) return;
  if (contentMode_ == UIViewContentModeScaleAspectFill) {
    // Filling while keeping the proportions can make the image larger than the rectangle, so the
    // excess is cut off.
    context.clipToPath(UIBezierPath::bezierPathWithRect(rect));
  }
  // A resizable image gets the whole rectangle, whatever the content mode.
  context.drawImage(*image_, image_->isResizable()
                                 ? rect
                                 : kg::ui::placeImage(image_->size(), rect, contentMode_));
}

std::optional<kg::ui::TextLine> UIImageView::dumpText() const {
  if (!image_) return std::nullopt;
  return kg::ui::TextLine{"image " + image_->filePath()};
}

void UIImageView::dumpFields(kg::ui::DumpFields& fields) const {
  UIView::dumpFields(fields);
  fields.add("image", image_.get());
}

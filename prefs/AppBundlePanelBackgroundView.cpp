#include "AppBundlePanelBackgroundView.h"

#include <KGUIKit/DrawingContext.h>
#include <UIKit/UIBezierPath.h>
#include <UIKit/UIColor.h>

bool AppBundlePanelBackgroundView::initWithFrame(const CGRect& frame) {
  if (!UIView::initWithFrame(frame)) return false;
  setBackgroundColor(UIColor::clearColor());
  return true;
}

void AppBundlePanelBackgroundView::drawRect(kg::ui::DrawingContext& context, const CGRect&) {
  const CGRect box = bounds();
  const double middle = box.size.height / 2;
  UIBezierPath path = UIBezierPath::bezierPathWithRoundedRect(box, 5);
  path.moveToPoint({0, middle});
  path.addLineToPoint({box.size.width - 1, middle});
  context.setFillColor(*UIColor::whiteColor());
  path.fill(context);
  context.setStrokeColor(*UIColor::lightGrayColor());
  path.stroke(context);
}

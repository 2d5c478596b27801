/*
 * Gives black to a layer that has no border colour set.
 */
#include <QuartzCore/CALayer.h>
#include <UIKit/UIColor.h>

std::shared_ptr<UIColor> CALayer::borderColor() const {
  return borderColor_ ? borderColor_ : UIColor::blackColor();
}

#pragma once
// The drawing properties of a view's layer: rounded corners, clipping to
// them, and a border. Every view has exactly one layer.
#include <Foundation/NSObject.h>

#include <memory>

class UIColor;

class CALayer : public NSObject {
 public:
  double cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(double radius) { cornerRadius_ = radius; }
  // Clips the view's content and subviews to its rounded bounds.
  bool masksToBounds() const { return masksToBounds_; }
  void setMasksToBounds(bool masks) { masksToBounds_ = masks; }
  double borderWidth() const { return borderWidth_; }
  void setBorderWidth(double width) { borderWidth_ = width; }
  // Opaque black unless set.
  std::shared_ptr<UIColor> borderColor() const;
  void setBorderColor(std::shared_ptr<UIColor> color) { borderColor_ = std::move(color); }

 private:
  double cornerRadius_ = 0;
  bool masksToBounds_ = false;
  double borderWidth_ = 0;
  std::shared_ptr<UIColor> borderColor_;
};

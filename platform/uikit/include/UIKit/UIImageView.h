#pragma once
// A view that shows an image, by default stretched to fill its bounds
// (honouring a resizable image's caps).
#include <UIKit/UIImage.h>
#include <UIKit/UIView.h>

#include <memory>

using UIViewContentMode = int;
inline constexpr UIViewContentMode UIViewContentModeScaleToFill = 0;
inline constexpr UIViewContentMode UIViewContentModeScaleAspectFit = 1;
inline constexpr UIViewContentMode UIViewContentModeScaleAspectFill = 2;
inline constexpr UIViewContentMode UIViewContentModeCenter = 4;
inline constexpr UIViewContentMode UIViewContentModeTopLeft = 7;

class UIImageView : public UIView {
 public:
  const char* className() const override { return "UIImageView"; }
  // No user interaction, as on the phone.
  bool initWithFrame(const CGRect& frame) override;
  // Frame (0, 0) with the image's size (zero without an image).
  bool initWithImage(std::shared_ptr<UIImage> image);

  const std::shared_ptr<UIImage>& image() const { return image_; }
  void setImage(std::shared_ptr<UIImage> image) { image_ = std::move(image); }
  UIViewContentMode contentMode() const { return contentMode_; }
  void setContentMode(UIViewContentMode mode) { contentMode_ = mode; }

  // The image's size.
  CGSize sizeThatFits(const CGSize& size) const override;
  void drawRect(kg::ui::DrawingContext& context, const CGRect& rect) override;
  void dumpFields(kg::ui::DumpFields& fields) const override;
  std::optional<kg::ui::TextLine> dumpText() const override;

 private:
  std::shared_ptr<UIImage> image_;
  UIViewContentMode contentMode_ = UIViewContentModeScaleToFill;
};

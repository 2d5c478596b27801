#pragma once
// A spinner. While it is stopped and hidesWhenStopped is on (the default)
// it is hidden.
#include <UIKit/UIView.h>

using UIActivityIndicatorViewStyle = int;
inline constexpr UIActivityIndicatorViewStyle UIActivityIndicatorViewStyleWhiteLarge = 0;
inline constexpr UIActivityIndicatorViewStyle UIActivityIndicatorViewStyleWhite = 1;
inline constexpr UIActivityIndicatorViewStyle UIActivityIndicatorViewStyleGray = 2;

class UIActivityIndicatorView : public UIView {
 public:
  const char* className() const override { return "UIActivityIndicatorView"; }
  bool initWithFrame(const CGRect& frame) override;
  // 37 x 37 for the large style, 20 x 20 for the others, at the origin.
  bool initWithActivityIndicatorStyle(UIActivityIndicatorViewStyle style);

  UIActivityIndicatorViewStyle activityIndicatorViewStyle() const { return style_; }
  void setActivityIndicatorViewStyle(UIActivityIndicatorViewStyle style) { style_ = style; }
  void startAnimating();
  void stopAnimating();
  bool isAnimating() const { return animating_; }
  bool hidesWhenStopped() const { return hidesWhenStopped_; }
  void setHidesWhenStopped(bool hides);

  // Twelve spokes of fading strength around the centre.
  void drawRect(kg::ui::DrawingContext& context, const CGRect& rect) override;
  void dumpFields(kg::ui::DumpFields& fields) const override;

 private:
  UIActivityIndicatorViewStyle style_ = UIActivityIndicatorViewStyleWhite;
  bool animating_ = false;
  bool hidesWhenStopped_ = true;
};

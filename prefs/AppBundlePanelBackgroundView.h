#pragma once
// The white rounded box with a grey rule that the entry panel's two fields
// sit in.
#include <UIKit/UIView.h>

class AppBundlePanelBackgroundView : public UIView {
 public:
  const char* className() const override { return "AppBundlePanelBackgroundView"; }
  bool initWithFrame(const CGRect& frame) override;
  void drawRect(kg::ui::DrawingContext& context, const CGRect& rect) override;
};

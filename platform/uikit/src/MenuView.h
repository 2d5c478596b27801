#pragma once
// The shown edit menu: a black rounded bar with a pointer below it and one
// cell per item title.
#include <UIKit/UIView.h>

#include <string>
#include <vector>

class UIMenuView : public UIView {
 public:
  const char* className() const override { return "UIMenuView"; }
  // The bar for these titles, pointing at `target` (window points).
  static std::shared_ptr<UIMenuView> forTitles(std::vector<std::string> titles,
                                               const CGRect& target, const CGRect& windowBounds);
  const std::vector<std::string>& titles() const { return titles_; }
  // The title under a point of the bar; empty for none.
  std::string titleAt(const CGPoint& point) const;

  void touchesEnded(const UITouch& touch) override;
  void drawRect(kg::ui::DrawingContext& context, const CGRect& rect) override;
  bool drawsBackgroundColor() const override { return false; }
  std::optional<kg::ui::TextLine> dumpText() const override;

 private:
  double itemWidth(std::size_t index) const;
  std::vector<std::string> titles_;
  double pointerX_ = 0;
};

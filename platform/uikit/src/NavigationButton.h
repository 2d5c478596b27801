#pragma once
// One button of a navigation bar: a bar button item, or the pointed back
// button. It draws itself in the bar's tint.
#include <KGUIKit/DrawingContext.h>
#include <UIKit/UIBarButtonItem.h>
#include <UIKit/UIControl.h>

#include <functional>
#include <memory>
#include <string>

class UINavigationButton : public UIControl {
 public:
  const char* className() const override { return "UINavigationButton"; }
  // The back button has no item and runs `back` when tapped.
  static std::shared_ptr<UINavigationButton> forItem(std::shared_ptr<UIBarButtonItem> item);
  static std::shared_ptr<UINavigationButton> back(std::string title, std::function<void()> back);

  const std::shared_ptr<UIBarButtonItem>& item() const { return item_; }
  std::string title() const;
  bool isBackButton() const { return !item_; }
  // The width the title needs, between 50 and 120 points.
  double preferredWidth() const;
  void setTint(const kg::ui::RGBA& tint) { tint_ = tint; }

  void drawRect(kg::ui::DrawingContext& context, const CGRect& rect) override;
  bool drawsBackgroundColor() const override { return false; }
  void dumpFields(kg::ui::DumpFields& fields) const override;
  std::optional<kg::ui::TextLine> dumpText() const override;

 protected:
  void touchEndedInside(const UITouch& touch) override;

 private:
  std::shared_ptr<UIBarButtonItem> item_;
  std::string backTitle_;
  std::function<void()> back_;
  kg::ui::RGBA tint_;
};

namespace kg::ui {
// The bar's standard blue-grey, or the given tint; black styles are dark grey.
RGBA barTint(const UIColor* tint, int barStyle);
}  // namespace kg::ui

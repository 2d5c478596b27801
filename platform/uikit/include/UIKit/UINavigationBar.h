#pragma once
// The bar at the top of a navigation controller's screens, showing the top
// navigation item: its title (or title view) in the middle, its left button
// or a pointed back button titled after the item below it, and its right
// button. The buttons are subviews that a tap triggers.
#include <UIKit/UIBarButtonItem.h>
#include <UIKit/UIView.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using UIBarStyle = int;
inline constexpr UIBarStyle UIBarStyleDefault = 0;
inline constexpr UIBarStyle UIBarStyleBlack = 1;
inline constexpr UIBarStyle UIBarStyleBlackTranslucent = 2;

class UINavigationItem : public NSObject {
 public:
  static std::shared_ptr<UINavigationItem> initWithTitle(std::string title);

  const std::string& title() const { return title_; }
  void setTitle(std::string title) { title_ = std::move(title); }
  // Shown in place of the title when set.
  const std::shared_ptr<UIView>& titleView() const { return titleView_; }
  void setTitleView(std::shared_ptr<UIView> view) { titleView_ = std::move(view); }
  const std::shared_ptr<UIBarButtonItem>& leftBarButtonItem() const { return left_; }
  void setLeftBarButtonItem(std::shared_ptr<UIBarButtonItem> item) { left_ = std::move(item); }
  const std::shared_ptr<UIBarButtonItem>& rightBarButtonItem() const { return right_; }
  void setRightBarButtonItem(std::shared_ptr<UIBarButtonItem> item) { right_ = std::move(item); }
  // What the screens above this one show as their back button.
  const std::shared_ptr<UIBarButtonItem>& backBarButtonItem() const { return back_; }
  void setBackBarButtonItem(std::shared_ptr<UIBarButtonItem> item) { back_ = std::move(item); }
  bool hidesBackButton() const { return hidesBackButton_; }
  void setHidesBackButton(bool hides) { hidesBackButton_ = hides; }

 private:
  std::string title_;
  std::shared_ptr<UIView> titleView_;
  std::shared_ptr<UIBarButtonItem> left_, right_, back_;
  bool hidesBackButton_ = false;
};

class UINavigationBar : public UIView {
 public:
  const char* className() const override { return "UINavigationBar"; }
  bool initWithFrame(const CGRect& frame) override;

  UIBarStyle barStyle() const { return barStyle_; }
  void setBarStyle(UIBarStyle style) { barStyle_ = style; }
  // Nothing: the standard blue-grey.
  const std::shared_ptr<UIColor>& tintColor() const { return tintColor_; }
  void setTintColor(std::shared_ptr<UIColor> color) { tintColor_ = std::move(color); }

  // Bottom first; the last is the top item.
  const std::vector<std::shared_ptr<UINavigationItem>>& items() const { return items_; }
  void setItems(std::vector<std::shared_ptr<UINavigationItem>> items);
  std::shared_ptr<UINavigationItem> topItem() const;
  std::shared_ptr<UINavigationItem> backItem() const;
  // The back button's title: the back item's back button title, else its
  // title, else "Back"; empty when the top item shows no back button.
  std::string backButtonTitle() const;

  // Our own: what a tap on the back button does (the navigation controller
  // pops).
  void setBackAction(std::function<void()> action) { backAction_ = std::move(action); }
  void tapBack() const;

  // Rebuilds the buttons and the title view from the top item.
  void layoutSubviews() override;
  // A gradient of the tint, lit at the top, with a dark bottom line, and the
  // title in white bold letters.
  void drawRect(kg::ui::DrawingContext& context, const CGRect& rect) override;
  bool drawsBackgroundColor() const override { return false; }
  void dumpFields(kg::ui::DumpFields& fields) const override;
  std::optional<kg::ui::TextLine> dumpText() const override;

  // Our own: where a title `textWidth` wide goes on a bar `barWidth` wide
  // whose buttons leave the room from `left` to `right`: centred on the bar,
  // moved only as far as it must to stay in the room, and no wider than it.
  static CGRect titleFrame(double barWidth, double barHeight, double left, double right,
                           double textWidth);

 private:
  // The room the buttons leave, from left to right.
  std::pair<double, double> titleRoom() const;
  double titlePointSize(kg::ui::DrawingContext& context, double room) const;
  double largestTitleSize() const;
  std::vector<std::shared_ptr<UINavigationItem>> items_;
  UIBarStyle barStyle_ = UIBarStyleDefault;
  std::shared_ptr<UIColor> tintColor_;
  std::function<void()> backAction_;
  std::vector<std::shared_ptr<UIView>> shown_;
};

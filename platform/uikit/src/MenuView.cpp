#include "MenuView.h"

#include <KGUIKit/DrawingContext.h>
#include <KGUIKit/Dump.h>
#include <UIKit/UIMenuController.h>

#include <algorithm>

#include "DrawingStyles.h"
#include "NavigationButton.h"

namespace {
constexpr double kBarHeight = 38;
constexpr double kPointer = 10;
}  // namespace

std::shared_ptr<UIMenuView> UIMenuView::forTitles(std::vector<std::string> titles,
                                                  const CGRect& target,
                                                  const CGRect& windowBounds) {
  auto menu = kg::initWithFrame<UIMenuView>(CGRectZero);
  menu->titles_ = std::move(titles);
  double width = 0;
  for (std::size_t i = 0; i < menu->titles_.size(); ++i) width += menu->itemWidth(i);
  const double centre = target.origin.x + target.size.width / 2;
  double x =
      std::clamp(centre - width / 2, 4.0, std::max(4.0, windowBounds.size.width - width - 4));
  double y = std::max(20.0, target.origin.y - kBarHeight - kPointer);
  menu->setFrame(CGRectMake(x, y, width, kBarHeight + kPointer));
  menu->pointerX_ = std::clamp(centre - x, 12.0, std::max(12.0, width - 12));
  return menu;
}

double UIMenuView::itemWidth(std::size_t index) const {
  return kg::ui::estimatedTextWidth(titles_[index], 15) + 24;
}

std::string UIMenuView::titleAt(const CGPoint& point) const {
  if (point.y < 0 || point.y > kBarHeight) return "";
  double x = 0;
  for (std::size_t i = 0; i < titles_.size(); ++i) {
    if (point.x >= x && point.x < x + itemWidth(i)) return titles_[i];
    x += itemWidth(i);
  }
  return "";
}

void UIMenuView::touchesEnded(const UITouch& touch) {
  const std::string title =
      titleAt(touch.locationInView(std::static_pointer_cast<UIView>(shared_from_this())));
  if (!title.empty()) UIMenuController::sharedMenuController()->chooseItemWithTitle(title);
}

void UIMenuView::drawRect(kg::ui::DrawingContext& context, const CGRect& rect) {
  using kg::ui::RGBA;
  const double w = rect.size.width;
  UIBezierPath bar = UIBezierPath::bezierPathWithRoundedRect(CGRectMake(0, 0, w, kBarHeight), 8);
  UIBezierPath pointer;
  pointer.moveToPoint({pointerX_ - kPointer, kBarHeight - 0.5});
  pointer.addLineToPoint({pointerX_, kBarHeight + kPointer});
  pointer.addLineToPoint({pointerX_ + kPointer, kBarHeight - 0.5});
  pointer.closePath();
  kg::ui::fillVerticalGradient(context, bar, CGRectMake(0, 0, w, kBarHeight),
                               {0.35, 0.35, 0.35, 0.95}, {0.05, 0.05, 0.05, 0.95});
  context.setFillColor(RGBA{0.05, 0.05, 0.05, 0.95});
  context.fillPath(pointer);
  context.setStrokeColor(RGBA{0, 0, 0, 1});
  context.strokePath(bar);
  auto style = kg::ui::panelTextStyle(15, true, {1, 1, 1, 1}, {0, 0, 0, 0.6});
  style.numberOfLines = 1;
  double x = 0;
  for (std::size_t i = 0; i < titles_.size(); ++i) {
    if (i > 0) {
      context.setFillColor(RGBA{0.5, 0.5, 0.5, 1});
      context.fillRect(CGRectMake(x, 4, 1, kBarHeight - 8));
    }
    context.drawText(titles_[i], style, CGRectMake(x, 0, itemWidth(i), kBarHeight));
    x += itemWidth(i);
  }
}

std::optional<kg::ui::TextLine> UIMenuView::dumpText() const {
  std::vector<std::string> quoted;
  for (const auto& title : titles_) quoted.push_back(kg::ui::quotedText(title));
  return kg::ui::TextLine{"menu " + kg::ui::joinedTitles(quoted)};
}

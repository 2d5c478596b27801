/*
 * Draws a navigation bar for a stack of items and keeps its buttons in step with the item on top.
 * setItems lays the bar out at once: the old views in shown_ are removed, then a left or back
 * button, a right button and any title view are placed and recorded there. Drawing paints the
 * gradient and the title, and reads shown_ to learn how much room the buttons leave. The back
 * button does not change the items itself; it calls the back action given to the bar.
 */
#include <KGUIKit/DrawingContext.h>
#include <KGUIKit/Dump.h>
#include <UIKit/UINavigationBar.h>

#include <algorithm>

#include "DrawingStyles.h"
#include "NavigationButton.h"

std::shared_ptr<UINavigationItem> UINavigationItem::initWithTitle(std::string title) {
  auto item = std::make_shared<UINavigationItem>();
  item->title_ = std::move(title);
  return item;
}

bool UINavigationBar::initWithFrame(const CGRect& frame) {
  if (!UIView::initWithFrame(frame)) return false;
  // No plain fill behind the bar, as drawRect paints the full height itself.
  setBackgroundColor(nullptr);
  return true;
}

void UINavigationBar::setItems(std::vector<std::shared_ptr<UINavigationItem>> items) {
  items_ = std::move(items);
  setNeedsLayout();
  // Laid out now and not at the next pass, so shown_ already matches the new top item when this
  // returns.
  layoutIfNeeded();
}

std::shared_ptr<UINavigationItem> UINavigationBar::topItem() const {
  return items_.empty() ? nullptr : items_.back();
}

std::shared_ptr<UINavigationItem> UINavigationBar::backItem() const {
  return items_.size() < 2 ? nullptr : items_[items_.size() - 2];
}

// Empty means that no back button is shown. The title comes from the item below the top: its back
// button item's title first, then its own title, then "Back". A left button on the top item takes
// the back button's place. The top item needs no null check, since a back item exists only with
// two or more items.
std::string UINavigationBar::backButtonTitle() const {
  auto top = topItem();
  auto back = backItem();
  if (!back || top->hidesBackButton() || top->leftBarButtonItem()) return "";
  if (back->backBarButtonItem() && !back->backBarButtonItem()->title().empty()) {
    return back->backBarButtonItem()->title();
  }
  return back->title().empty() ? "Back" : back->title();
}

void UINavigationBar::tapBack() const {
  if (backAction_) backAction_();
}

// Rebuilds the views from nothing on each pass, so a changed item, tint or size needs no tracking.
// Views from the last pass go first, or they would pile up under the new ones.
void UINavigationBar::layoutSubviews() {
  for (const auto& view : shown_) view->removeFromSuperview();
  shown_.clear();
  auto top = topItem();
  if (!top) return;
  const double w = bounds().size.width, h = bounds().size.height;
  const auto tint = kg::ui::barTint(tintColor_.get(), barStyle_);
  // Places a button 5 points in from its side, centred in height. A 44-point bar gives a button 30
  // high at y 7; a 32-point bar gives one 24 high at y 4.
  auto place = [&](const std::shared_ptr<UINavigationButton>& button, bool left) {
    const double width = button->preferredWidth();
    // Buttons shrink with a landscape phone's lower bar.
    const double height = std::min(30.0, h - 8);
    button->setFrame(CGRectMake(left ? 5 : w - 5 - width, (h - height) / 2, width, height));
    button->setTint(tint);
    addSubview(button);
    shown_.push_back(button);
  };
  if (top->leftBarButtonItem()) {
    place(UINavigationButton::forItem(top->leftBarButtonItem()), true);
  } else if (auto title = backButtonTitle(); !title.empty()) {
    // The bar holds the button and the button holds this closure, so a strong pointer here would
    // be a cycle that keeps both alive.
    std::weak_ptr<UINavigationBar> weak =
        std::static_pointer_cast<UINavigationBar>(shared_from_this());
    place(UINavigationButton::back(title,
                                   [weak] {
                                     if (auto bar = weak.lock()) bar->tapBack();
                                   }),
          true);
  }
  if (top->rightBarButtonItem())
    place(UINavigationButton::forItem(top->rightBarButtonItem()), false);
  if (top->titleView()) {
    auto view = top->titleView();
    // The title view keeps the size it came with; just its origin is changed, to centre it on the
    // bar.
    CGRect frame = view->frame();
    frame.origin = {(w - frame.size.width) / 2, (h - frame.size.height) / 2};
    view->setFrame(frame);
    addSubview(view);
    shown_.push_back(view);
  }
}

void UINavigationBar::drawRect(kg::ui::DrawingContext& context, const CGRect& rect) {
  using kg::ui::RGBA;
  const auto tint = kg::ui::barTint(tintColor_.get(), barStyle_);
  // Moves each channel the given part of the way to white: a channel of 0.2 lit by 0.45 becomes
  // 0.2 + 0.8 * 0.45 = 0.56.
  auto lit = [&](double amount) {
    return RGBA{tint.r + (1 - tint.r) * amount, tint.g + (1 - tint.g) * amount,
                tint.b + (1 - tint.b) * amount, 1};
  };
  const double w = rect.size.width, h = rect.size.height;
  const auto upper = UIBezierPath::bezierPathWithRect(CGRectMake(0, 0, w, h / 2));
  const auto lower = UIBezierPath::bezierPathWithRect(CGRectMake(0, h / 2, w, h / 2));
  // The upper half fades between two lightened tints and the lower half starts at the plain tint,
  // so the step in colour at mid-height gives the glossy look. A darker line one point high closes
  // the bottom edge.
  kg::ui::fillVerticalGradient(context, upper, CGRectMake(0, 0, w, h / 2), lit(0.45), lit(0.2));
  kg::ui::fillVerticalGradient(context, lower, CGRectMake(0, h / 2, w, h / 2), tint,
                               RGBA{tint.r * 0.9, tint.g * 0.9, tint.b * 0.9, 1});
  context.setFillColor(RGBA{tint.r * 0.45, tint.g * 0.45, tint.b * 0.45, 1});
  context.fillRect(CGRectMake(0, h - 1, w, 1));
  auto top = topItem();
  // A title view stands in for the text, so both are never shown together.
  if (!top || top->titleView() || top->title().empty()) return;
  // Centred on the bar, and moved only as far as it must to clear the
  // buttons; one too wide for the room between them is set smaller, down to
  // a floor, before its end gives way to an ellipsis.
  const auto [left, right] = titleRoom();
  auto style = kg::ui::panelTextStyle(titlePointSize(context, right - left), true, {1, 1, 1, 1},
                                      {0, 0, 0, 0.5});
  style.numberOfLines = 1;
  style.lineBreakMode = UILineBreakModeTailTruncation;
  // Two points over the measure, so that the text is not cut for rounding.
  const double width = context.textWidth(top->title(), style) + 2;
  context.drawText(top->title(), style, titleFrame(w, h, left, right, width));
}

// The span left for the title, 10 points clear of the bar's edges and of the views in shown_. A
// view counts as left or right by where its centre lies. On a bar 320 wide, a button at x 5 that
// is 60 wide gives a span from 75 to 310.
std::pair<double, double> UINavigationBar::titleRoom() const {
  const double w = bounds().size.width;
  double left = 10, right = w - 10;
  for (const auto& view : shown_) {
    const CGRect f = view->frame();
    if (f.origin.x + f.size.width / 2 < w / 2) {
      left = std::max(left, f.origin.x + f.size.width + 10);
    } else {
      right = std::min(right, f.origin.x - 10);
    }
  }
  // Wide buttons can meet in the middle; the right end is then raised to the left one, so the room
  // is zero and not negative.
  return {left, std::max(left, right)};
}

// Steps down half a point at a time from the largest size until the title fits or 14 is reached.
// At 14 the title may still be too wide, and the truncating style in drawRect deals with that.
double UINavigationBar::titlePointSize(kg::ui::DrawingContext& context, double room) const {
  constexpr double kSmallestTitle = 14;
  auto style = kg::ui::panelTextStyle(largestTitleSize(), true, {1, 1, 1, 1}, {});
  style.numberOfLines = 1;
  const std::string title = topItem() ? topItem()->title() : "";
  while (style.pointSize > kSmallestTitle && context.textWidth(title, style) > room) {
    style.pointSize -= 0.5;
  }
  return style.pointSize;
}

double UINavigationBar::largestTitleSize() const {
  return bounds().size.height < 40 ? 17 : 20;
}

// Centres the text on the whole bar, then pushes it just clear of the buttons. With a bar 320 wide
// and room from 75 to 310, text 100 wide stays centred at x 110, while text 200 wide would start
// at 60 and is moved to 75. Text wider than the room gets the room's width.
CGRect UINavigationBar::titleFrame(double barWidth, double barHeight, double left, double right,
                                   double textWidth) {
  const double width = std::min(std::max(0.0, right - left), textWidth);
  // The upper bound is never below left, as std::clamp requires.
  const double x = std::clamp(barWidth / 2 - width / 2, left, std::max(left, right - width));
  return CGRectMake(x, 0, width, barHeight);
}

void UINavigationBar::dumpFields(kg::ui::DumpFields& fields) const {
  UIView::dumpFields(fields);
  fields.add("barStyle", barStyle_);
  fields.add("tintColor", tintColor_.get());
  std::vector<std::string> titles;
  for (const auto& item : items_) titles.push_back(item->title());
  fields.add("items", titles);
}

std::optional<kg::ui::TextLine> UINavigationBar::dumpText() const {
  auto top = topItem();
  return kg::ui::TextLine{"navigation bar " + kg::ui::quotedText(top ? top->title() : "")};
}

#include "NavigationButton.h"

#include <KGUIKit/Dump.h>

#include <algorithm>
#include <cmath>

#include "DrawingStyles.h"

namespace kg::ui {

RGBA barTint(const UIColor* tint, int barStyle) {
  if (barStyle != 0) return {0.2, 0.2, 0.2, 1};
  if (tint) return rgbaOf(*tint);
  return {0.43, 0.52, 0.64, 1};
}

double estimatedTextWidth(const std::string& text, double size) {
  std::size_t characters = 0;
  for (unsigned char c : text) characters += (c & 0xC0) != 0x80;
  return static_cast<double>(characters) * size * 0.6;
}

namespace {
RGBA shaded(const RGBA& colour, double factor) {
  auto clamp = [](double v) { return std::clamp(v, 0.0, 1.0); };
  return {clamp(colour.r * factor), clamp(colour.g * factor), clamp(colour.b * factor), colour.a};
}
}  // namespace

}  // namespace kg::ui

std::shared_ptr<UINavigationButton> UINavigationButton::forItem(
    std::shared_ptr<UIBarButtonItem> item) {
  auto button = kg::initWithFrame<UINavigationButton>(CGRectZero);
  button->item_ = std::move(item);
  button->setEnabled(button->item_->isEnabled());
  return button;
}

std::shared_ptr<UINavigationButton> UINavigationButton::back(std::string title,
                                                             std::function<void()> back) {
  auto button = kg::initWithFrame<UINavigationButton>(CGRectZero);
  button->backTitle_ = std::move(title);
  button->back_ = std::move(back);
  return button;
}

std::string UINavigationButton::title() const {
  return item_ ? item_->displayTitle() : backTitle_;
}

double UINavigationButton::preferredWidth() const {
  if (item_ && item_->systemItem() >= UIBarButtonSystemItemAdd) return 40;
  if (item_ && item_->image() && item_->title().empty()) return 40;
  const double arrow = isBackButton() ? 8 : 0;
  return std::clamp(kg::ui::estimatedTextWidth(title(), 12) + 20 + arrow, 50.0, 120.0);
}

void UINavigationButton::touchEndedInside(const UITouch& /*touch*/) {
  if (item_) {
    item_->sendAction();
  } else if (back_) {
    back_();
  }
}

void UINavigationButton::drawRect(kg::ui::DrawingContext& context, const CGRect& rect) {
  using kg::ui::RGBA;
  const double w = rect.size.width, h = rect.size.height;
  RGBA base = tint_;
  if (item_ && item_->style() == UIBarButtonItemStyleDone) base = {0.16, 0.36, 0.85, 1};
  if (isHighlighted()) base = kg::ui::shaded(base, 0.7);
  UIBezierPath shape;
  if (isBackButton()) {
    // Pointed on the left.
    const double r = 5, tip = 10;
    shape.moveToPoint({0, h / 2});
    shape.addLineToPoint({tip, 0.5});
    shape.addArcWithCenter({w - r - 0.5, r + 0.5}, r, -M_PI / 2, 0, true);
    shape.addArcWithCenter({w - r - 0.5, h - r - 0.5}, r, 0, M_PI / 2, true);
    shape.addLineToPoint({tip, h - 0.5});
    shape.closePath();
  } else {
    shape = UIBezierPath::bezierPathWithRoundedRect(CGRectInset(rect, 0.5, 0.5), 5);
  }
  // A navigation bar draws even a plain item bordered.
  kg::ui::fillVerticalGradient(context, shape, rect, kg::ui::shaded(base, 1.15),
                               kg::ui::shaded(base, 0.8));
  context.setStrokeColor(RGBA{0.1, 0.14, 0.22, 0.8});
  context.strokePath(shape);
  const RGBA white{1, 1, 1, isEnabled() ? 1.0 : 0.5};
  if (item_ && item_->systemItem() == UIBarButtonSystemItemRefresh) {
    // A round arrow: three quarters of a ring ending in a head.
    const CGPoint c{w / 2, h / 2};
    UIBezierPath ring;
    ring.addArcWithCenter(c, 7, -M_PI / 2, M_PI, true);
    context.setStrokeColor(white);
    context.setLineWidth(2.5);
    context.strokePath(ring);
    UIBezierPath head;
    head.moveToPoint({c.x - 1, c.y - 11});
    head.addLineToPoint({c.x + 5, c.y - 7});
    head.addLineToPoint({c.x - 1, c.y - 3});
    head.closePath();
    context.setFillColor(white);
    context.fillPath(head);
    return;
  }
  if (item_ && item_->image() && item_->title().empty()) {
    const CGSize size = item_->image()->size();
    context.drawImage(*item_->image(), CGRectMake((w - size.width) / 2, (h - size.height) / 2,
                                                  size.width, size.height));
    return;
  }
  auto style = kg::ui::panelTextStyle(title() == "+" ? 20 : 12, true, white, {0, 0, 0, 0.5});
  style.numberOfLines = 1;
  style.alignment = UITextAlignmentCenter;
  const double left = isBackButton() ? 8 : 0;
  context.drawText(title(), style, CGRectMake(left + 4, 0, w - left - 8, h));
}

void UINavigationButton::dumpFields(kg::ui::DumpFields& fields) const {
  UIControl::dumpFields(fields);
  fields.add("title", title());
  fields.add("back", isBackButton());
  fields.add("style", item_ ? item_->style() : UIBarButtonItemStyleBordered);
}

std::optional<kg::ui::TextLine> UINavigationButton::dumpText() const {
  std::string text = isBackButton() ? "back button " : "bar button ";
  text += kg::ui::quotedText(title());
  if (item_ && item_->style() == UIBarButtonItemStyleDone) text += " (done)";
  if (!isEnabled()) text += " (disabled)";
  return kg::ui::TextLine{text};
}

#include <KGUIKit/DrawingContext.h>
#include <KGUIKit/Dump.h>
#include <UIKit/UIActionSheet.h>
#include <UIKit/UIButton.h>
#include <UIKit/UILabel.h>
#include <UIKit/UIWindow.h>

#include "ButtonPanel.h"

namespace {
constexpr double kMargin = 10;
constexpr double kTitleHeight = 20;
constexpr double kButtonHeight = 44;
constexpr double kButtonGap = 8;

bool isDark(UIActionSheetStyle style) {
  return style == UIActionSheetStyleBlackOpaque || style == UIActionSheetStyleBlackTranslucent;
}
}  // namespace

std::shared_ptr<UIActionSheet> UIActionSheet::initWithTitle(
    std::string title, std::weak_ptr<UIActionSheetDelegate> delegate,
    std::optional<std::string> cancelButtonTitle, std::optional<std::string> destructiveButtonTitle,
    std::vector<std::string> otherButtonTitles) {
  auto sheet = kg::plainInit<UIActionSheet>();
  sheet->setTitle(std::move(title));
  sheet->delegate_ = std::move(delegate);
  if (destructiveButtonTitle) {
    sheet->destructiveButtonIndex_ = sheet->addButtonWithTitle(std::move(*destructiveButtonTitle));
  }
  for (auto& other : otherButtonTitles) {
    int index = sheet->addButtonWithTitle(std::move(other));
    if (sheet->firstOtherButtonIndex_ < 0) sheet->firstOtherButtonIndex_ = index;
  }
  if (cancelButtonTitle) {
    sheet->cancelButtonIndex_ = sheet->addButtonWithTitle(std::move(*cancelButtonTitle));
  }
  return sheet;
}

void UIActionSheet::setTitle(std::string title) {
  title_ = std::move(title);
  if (!titleLabel_) {
    titleLabel_ = kg::plainInit<UILabel>();
    titleLabel_->setBackgroundColor(UIColor::clearColor());
    titleLabel_->setTextAlignment(UITextAlignmentCenter);
    titleLabel_->setFont(UIFont::systemFontOfSize(13));
    titleLabel_->setTextColor(UIColor::whiteColor());
    insertSubview(titleLabel_, 0);
  }
  titleLabel_->setText(title_);
  titleLabel_->setHidden(title_.empty());
  setNeedsLayout();
}

int UIActionSheet::addButtonWithTitle(std::string title) {
  int index = numberOfButtons();
  buttonTitles_.push_back(title);
  placeButton(title, index);
  setNeedsLayout();
  return index;
}

void UIActionSheet::placeButton(const std::string& title, int index) {
  auto button = UIButton::buttonWithType(UIButtonTypeCustom);
  button->setTitle(title, UIControlStateNormal);
  button->setTag(index + 1);
  button->layer()->setCornerRadius(6);
  button->addTarget(sharedAs<UIActionSheet>(), &UIActionSheet::buttonPressed,
                    UIControlEventTouchUpInside);
  buttons_.push_back(button);
  addSubview(button);
}

std::string UIActionSheet::buttonTitleAtIndex(int index) const {
  if (index < 0 || index >= numberOfButtons()) return {};
  return buttonTitles_[static_cast<std::size_t>(index)];
}

std::shared_ptr<UIButton> UIActionSheet::buttonAtIndex(int index) const {
  if (index < 0 || index >= numberOfButtons()) return nullptr;
  return buttons_[static_cast<std::size_t>(index)];
}

// The cancel button comes last on screen, a little apart from the others.
double UIActionSheet::layoutHeight(double width, bool apply) {
  double y = kMargin;
  if (!title_.empty()) {
    if (apply) titleLabel_->setFrame(CGRectMake(kMargin, y, width - 2 * kMargin, kTitleHeight));
    y += kTitleHeight + kMargin;
  }
  auto place = [&](int index) {
    if (apply) {
      auto& button = buttons_[static_cast<std::size_t>(index)];
      button->setFrame(CGRectMake(2 * kMargin, y, width - 4 * kMargin, kButtonHeight));
      bool destructive = index == destructiveButtonIndex_;
      bool cancel = index == cancelButtonIndex_;
      button->setBackgroundColor(destructive ? UIColor::colorWithRed(0.8, 0.1, 0.1, 1)
                                 : cancel    ? UIColor::colorWithWhite(0.2, 1)
                                             : UIColor::whiteColor());
      button->setTitleColor(destructive || cancel ? UIColor::whiteColor() : UIColor::blackColor(),
                            UIControlStateNormal);
    }
    y += kButtonHeight + kButtonGap;
  };
  for (int i = 0; i < numberOfButtons(); ++i) {
    if (i != cancelButtonIndex_) place(i);
  }
  if (cancelButtonIndex_ >= 0 && cancelButtonIndex_ < numberOfButtons()) {
    y += kMargin;
    place(cancelButtonIndex_);
  }
  return y + kMargin - kButtonGap;
}

void UIActionSheet::layoutSubviews() {
  setBackgroundColor(isDark(style_) ? UIColor::colorWithWhite(0, 0.8)
                                    : UIColor::colorWithRed(0.4, 0.45, 0.55, 0.9));
  layoutHeight(bounds().size.width, true);
}

void UIActionSheet::showInView(const std::shared_ptr<UIView>& view) {
  if (visible_ || !view) return;
  auto self = sharedAs<UIActionSheet>();
  auto window = view->window();
  std::shared_ptr<UIView> host = window;
  if (!host) {
    host = view;
    while (auto parent = host->superview()) host = parent;
  }
  CGRect area = host->bounds();
  double height = layoutHeight(area.size.width, false);
  setFrame(CGRectMake(area.origin.x, area.origin.y + area.size.height - height, area.size.width,
                      height));
  // Along the bottom edge whichever way the device turns.
  setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleTopMargin);
  if (auto d = delegate()) d->willPresentActionSheet(self);
  visible_ = true;
  setNeedsLayout();
  if (window) {
    window->presentModalView(self);
  } else {
    host->addSubview(self);
    layoutIfNeeded();
  }
  if (auto d = delegate()) d->didPresentActionSheet(self);
}

void UIActionSheet::dismissWithClickedButtonIndex(int buttonIndex, bool /*animated*/) {
  if (!visible_) return;
  auto self = sharedAs<UIActionSheet>();
  if (auto d = delegate()) d->actionSheetWillDismiss(self, buttonIndex);
  visible_ = false;
  if (auto window = this->window()) {
    window->dismissModalView(*this);
  } else {
    removeFromSuperview();
  }
  if (auto d = delegate()) d->actionSheetDidDismiss(self, buttonIndex);
}

void UIActionSheet::buttonPressed(const id& sender) {
  auto button = std::dynamic_pointer_cast<UIView>(sender);
  if (!button || !visible_) return;
  int index = button->tag() - 1;
  auto self = sharedAs<UIActionSheet>();
  if (auto d = delegate()) d->actionSheet(self, index);
  dismissWithClickedButtonIndex(index, true);
}

void UIActionSheet::dumpFields(kg::ui::DumpFields& fields) const {
  UIView::dumpFields(fields);
  fields.add("title", title_);
  fields.add("style", style_);
  fields.add("buttonTitles", buttonTitles_);
  fields.add("cancelButtonIndex", cancelButtonIndex_);
  fields.add("destructiveButtonIndex", destructiveButtonIndex_);
  fields.add("visible", visible_);
}

void UIActionSheet::drawRect(kg::ui::DrawingContext& context, const CGRect& rect) {
  using kg::ui::RGBA;
  if (superview()) context.dimScreen(0.4);
  const auto panel = UIBezierPath::bezierPathWithRect(rect);
  switch (style_) {
    case UIActionSheetStyleBlackTranslucent:
      context.setFillColor(RGBA{0, 0, 0, 0.8});
      context.fillPath(panel);
      break;
    case UIActionSheetStyleBlackOpaque:
      context.setFillColor(RGBA{0, 0, 0, 1});
      context.fillPath(panel);
      break;
    default:
      kg::ui::fillVerticalGradient(context, panel, rect, {0.42, 0.48, 0.58, 0.92},
                                   {0.2, 0.25, 0.34, 0.92});
      break;
  }
  context.setFillColor(RGBA{1, 1, 1, 0.3});
  context.fillRect(CGRectMake(rect.origin.x, rect.origin.y, rect.size.width, 1));

  if (!title_.empty()) {
    const UILabel* label = kg::ui::labelShowing(*this, title_);
    const CGRect area = label ? label->frame()
                              : CGRectMake(10, 0, rect.size.width - 20,
                                           kg::ui::firstButtonTop(buttons_, rect.size.height));
    kg::ui::drawFittedText(
        context, title_, kg::ui::panelTextStyle(14, false, {1, 1, 1, 0.92}, {0, 0, 0, 0.6}), area);
  }
  for (int i = 0; i < numberOfButtons(); ++i) {
    const auto& button = buttons_[static_cast<std::size_t>(i)];
    if (button->isHidden()) continue;
    const auto role = i == destructiveButtonIndex_ ? kg::ui::PanelButtonRole::Destructive
                      : i == cancelButtonIndex_    ? kg::ui::PanelButtonRole::Cancel
                                                   : kg::ui::PanelButtonRole::Other;
    kg::ui::drawSheetButton(context, button->frame(), buttonTitles_[static_cast<std::size_t>(i)],
                            role);
  }
}

bool UIActionSheet::drawsSubview(const UIView& subview) const {
  auto* label = dynamic_cast<const UILabel*>(&subview);
  return (label && label->text() == title_) || kg::ui::isPanelButton(buttons_, subview);
}

std::optional<kg::ui::TextLine> UIActionSheet::dumpText() const {
  return kg::ui::TextLine{
      "sheet " + kg::ui::quotedText(title_) + ": " + kg::ui::joinedTitles(buttonTitles_), false,
      false};
}

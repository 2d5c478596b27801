/*
 * Builds, measures, shows and draws a modal alert of fixed width with a title, a message and
 * buttons. Button titles and button views sit in two parallel vectors, so one index names a button
 * in both. show() measures with layoutHeight(false), centres the frame and hands the alert to the
 * key window; layoutSubviews() runs the same arithmetic again to place the labels and buttons. A
 * press goes through buttonPressed() to the delegate and then to dismissal, with visible_ stopping
 * a second show or dismissal. Labels and buttons supply frames and state, while drawRect() paints
 * the text and button faces itself.
 */
#include <KGUIKit/DrawingContext.h>
#include <KGUIKit/Dump.h>
#include <UIKit/UIAlertView.h>
#include <UIKit/UIButton.h>
#include <UIKit/UILabel.h>
#include <UIKit/UIScreen.h>
#include <UIKit/UIWindow.h>

#include <algorithm>
#include <cmath>

#include "ButtonPanel.h"

namespace {
constexpr double kWidth = 284;
constexpr double kTop = 16;
constexpr double kSide = 12;
constexpr double kTitleFontSize = 18;
constexpr double kTitleLineHeight = 22;
constexpr double kLineHeight = 21;
constexpr double kMessageFontSize = 16;
constexpr double kButtonHeight = 43;
constexpr double kButtonSide = 11;
constexpr double kButtonGap = 8;
constexpr double kBottom = 15;

std::shared_ptr<UILabel> makeLabel(std::shared_ptr<UIFont> font) {
  auto label = kg::plainInit<UILabel>();
  label->setBackgroundColor(UIColor::clearColor());
  label->setTextColor(UIColor::whiteColor());
  label->setTextAlignment(UITextAlignmentCenter);
  label->setFont(std::move(font));
  // Zero means no limit on the number of lines.
  label->setNumberOfLines(0);
  return label;
}

// Lines the message takes: one per line break, and long lines wrapped at an
// average glyph width of half the font size.
int lineCount(const std::string& text, double fontSize, double width) {
  if (text.empty()) return 0;
  int lines = 0;
  std::size_t start = 0;
  while (true) {
    std::size_t end = text.find('\n', start);
    std::size_t length = (end == std::string::npos ? text.size() : end) - start;
    // The floor of 1 gives a blank line its height. With font size 16 and width 260, 32 bytes come
    // to 256 and fit on one line, while 33 come to 264 and take two. Length is in bytes, so a
    // multibyte character counts more than once.
    lines += std::max(1, static_cast<int>(std::ceil(length * fontSize / 2 / width)));
    // Tested after counting, so the text behind a final line break counts too: "a\n" gives 2.
    if (end == std::string::npos) return lines;
    start = end + 1;
  }
}
// The bold title's lines, wrapped at words.
int titleLines(const std::string& title, double width) {
  // Starts at 1, so an empty title would still count as a line; layoutHeight() calls this only for
  // a title that has text.
  int lines = 1;
  double line = 0;
  const double space = kg::ui::estimatedTextWidth(" ", kTitleFontSize);
  std::size_t start = 0;
  while (start < title.size()) {
    std::size_t end = title.find_first_of(" \n", start);
    if (end == std::string::npos) end = title.size();
    const double word =
        kg::ui::estimatedTextWidth(title.substr(start, end - start), kTitleFontSize);
    // The test for line > 0 lets a word wider than the whole width stand alone on its line,
    // instead of leaving an empty line before it.
    if (line > 0 && line + space + word > width) {
      ++lines;
      line = 0;
    }
    line += (line > 0 ? space : 0) + word;
    if (end < title.size() && title[end] == '\n') {
      ++lines;
      line = 0;
    }
    // Steps over the separator. After the last word this goes past the end of the title, which
    // ends the loop.
    start = end + 1;
  }
  return lines;
}
}  // namespace

std::shared_ptr<UIAlertView> UIAlertView::initWithTitle(
    std::string title, std::string message, std::weak_ptr<UIAlertViewDelegate> delegate,
    std::optional<std::string> cancelButtonTitle, std::vector<std::string> otherButtonTitles) {
  auto alert = kg::plainInit<UIAlertView>();
  alert->titleLabel_ = makeLabel(UIFont::boldSystemFontOfSize(kTitleFontSize));
  alert->messageLabel_ = makeLabel(UIFont::systemFontOfSize(kMessageFontSize));
  alert->addSubview(alert->titleLabel_);
  alert->addSubview(alert->messageLabel_);
  alert->setTitle(std::move(title));
  alert->setMessage(std::move(message));
  alert->delegate_ = std::move(delegate);
  alert->setBackgroundColor(UIColor::colorWithRed(0.1, 0.17, 0.36, 0.9));
  // Kept in the middle of the window as it turns.
  alert->setAutoresizingMask(
      UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin |
      UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleBottomMargin);
  alert->layer()->setCornerRadius(10);
  alert->layer()->setBorderWidth(2);
  alert->layer()->setBorderColor(UIColor::whiteColor());
  // Added before the others, so a cancel button gets index 0 and the first place in the layout.
  if (cancelButtonTitle) alert->cancelButtonIndex_ = alert->addButtonWithTitle(*cancelButtonTitle);
  for (auto& other : otherButtonTitles) {
    int index = alert->addButtonWithTitle(std::move(other));
    // Set once, by the first of the other buttons: 1 when there is a cancel button, 0 when there
    // is none.
    if (alert->firstOtherButtonIndex_ < 0) alert->firstOtherButtonIndex_ = index;
  }
  return alert;
}

void UIAlertView::setTitle(std::string title) {
  title_ = std::move(title);
  if (titleLabel_) titleLabel_->setText(title_);
  setNeedsLayout();
}

void UIAlertView::setMessage(std::string message) {
  message_ = std::move(message);
  if (messageLabel_) messageLabel_->setText(message_);
  setNeedsLayout();
}

int UIAlertView::addButtonWithTitle(std::string title) {
  // Taken before the push, so it is the position the new title is about to fill.
  int index = numberOfButtons();
  buttonTitles_.push_back(title);
  placeButton(title, index);
  setNeedsLayout();
  return index;
}

void UIAlertView::placeButton(const std::string& title, int index) {
  auto button = UIButton::buttonWithType(UIButtonTypeCustom);
  button->setTitle(title, UIControlStateNormal);
  // The tag is the index plus one, which keeps button 0 apart from a view with the default tag of
  // 0. buttonPressed() subtracts the one again.
  button->setTag(index + 1);
  button->setBackgroundColor(UIColor::colorWithWhite(1, 0.25));
  button->layer()->setCornerRadius(6);
  button->addTarget(sharedAs<UIAlertView>(), &UIAlertView::buttonPressed,
                    UIControlEventTouchUpInside);
  buttons_.push_back(button);
  addSubview(button);
}

std::string UIAlertView::buttonTitleAtIndex(int index) const {
  if (index < 0 || index >= numberOfButtons()) return {};
  return buttonTitles_[static_cast<std::size_t>(index)];
}

std::shared_ptr<UIButton> UIAlertView::buttonAtIndex(int index) const {
  if (index < 0 || index >= numberOfButtons()) return nullptr;
  return buttons_[static_cast<std::size_t>(index)];
}

// Walks down the panel adding up heights, and sets frames only when apply is true, so measuring
// and placing cannot drift apart. A one-line title and message with two buttons give 16 + 22 + 4 +
// 21 + 12 + 43 + 15 = 133.
double UIAlertView::layoutHeight(bool apply) {
  double y = kTop;
  double textWidth = kWidth - 2 * kSide;
  if (!title_.empty()) {
    // A long title wraps onto more lines rather than shrinking.
    const double height = titleLines(title_, textWidth) * kTitleLineHeight;
    if (apply && titleLabel_) titleLabel_->setFrame(CGRectMake(kSide, y, textWidth, height));
    y += height;
  }
  // An empty message gives 0 lines and so skips the 4 point gap as well as the text.
  if (int lines = lineCount(message_, kMessageFontSize, textWidth)) {
    y += 4;
    if (apply && messageLabel_) {
      messageLabel_->setFrame(CGRectMake(kSide, y, textWidth, lines * kLineHeight));
    }
    y += lines * kLineHeight;
  }
  y += kButtonGap + 4;
  int count = numberOfButtons();
  // Exactly two buttons share a row: each is (284 - 22 - 8) / 2 = 127 wide, and the second starts
  // at 11 + 127 + 8 = 146. Other counts stack at full width.
  if (count == 2) {
    double width = (kWidth - 2 * kButtonSide - kButtonGap) / 2;
    if (apply) {
      buttons_[0]->setFrame(CGRectMake(kButtonSide, y, width, kButtonHeight));
      buttons_[1]->setFrame(CGRectMake(kButtonSide + width + kButtonGap, y, width, kButtonHeight));
    }
    y += kButtonHeight;
  } else {
    for (int i = 0; i < count; ++i) {
      if (apply) {
        buttons_[static_cast<std::size_t>(i)]->setFrame(
            CGRectMake(kButtonSide, y, kWidth - 2 * kButtonSide, kButtonHeight));
      }
      // The gap goes between buttons and not after the last, so three take 3 * 43 + 2 * 8 = 145.
      y += kButtonHeight + (i + 1 < count ? kButtonGap : 0);
    }
  }
  return y + kBottom;
}

void UIAlertView::layoutSubviews() {
  layoutHeight(true);
}

void UIAlertView::show() {
  if (visible_) return;
  auto self = sharedAs<UIAlertView>();
  auto window = UIWindow::keyWindow();
  CGRect area = window ? window->bounds() : UIScreen::mainScreen()->bounds();
  // Measured without touching any subview, because the frame that depends on this height is not
  // set yet.
  double height = layoutHeight(false);
  setFrame(CGRectMake(area.origin.x + (area.size.width - kWidth) / 2,
                      area.origin.y + (area.size.height - height) / 2, kWidth, height));
  // visible_ is still false during this call, so a dismissal made from inside it does nothing.
  if (auto d = delegate()) d->willPresentAlertView(self);
  visible_ = true;
  setNeedsLayout();
  if (window) {
    window->presentModalView(self);
  } else {
    // With no window to present the alert, the layout is run here so that labels and buttons have
    // their frames when show() returns.
    layoutIfNeeded();
  }
  if (auto d = delegate()) d->didPresentAlertView(self);
}

void UIAlertView::dismissWithClickedButtonIndex(int buttonIndex, bool /*animated*/) {
  if (!visible_) return;
  // Holds a strong reference, so the alert outlives its removal from the window and can still be
  // passed to the last delegate call.
  auto self = sharedAs<UIAlertView>();
  if (auto d = delegate()) d->alertViewWillDismiss(self, buttonIndex);
  // Cleared before the view is taken down, so a nested dismissal during removal returns at once.
  visible_ = false;
  if (auto window = this->window()) {
    window->dismissModalView(*this);
  } else {
    removeFromSuperview();
  }
  if (auto d = delegate()) d->alertViewDidDismiss(self, buttonIndex);
}

void UIAlertView::buttonPressed(const id& sender) {
  auto button = std::dynamic_pointer_cast<UIView>(sender);
  // Drops presses that arrive once the alert has been dismissed, so the delegate hears of no click
  // after that.
  if (!button || !visible_) return;
  int index = button->tag() - 1;
  auto self = sharedAs<UIAlertView>();
  // The click is reported before the two dismissal calls. If the delegate dismisses the alert
  // itself here, the call below finds visible_ false and returns, so dismissal is not reported
  // twice.
  if (auto d = delegate()) d->alertView(self, index);
  dismissWithClickedButtonIndex(index, true);
}

void UIAlertView::dumpFields(kg::ui::DumpFields& fields) const {
  UIView::dumpFields(fields);
  fields.add("title", title_);
  fields.add("message", message_);
  fields.add("buttonTitles", buttonTitles_);
  fields.add("cancelButtonIndex", cancelButtonIndex_);
  fields.add("visible", visible_);
}

void UIAlertView::drawRect(kg::ui::DrawingContext& context, const CGRect& rect) {
  using kg::ui::RGBA;
  // Dims only when the alert sits inside another view; drawn on its own it has nothing behind it
  // to dim.
  if (superview()) context.dimScreen(0.4);
  const double w = rect.size.width, h = rect.size.height;
  const double radius = 10;
  const auto panel = UIBezierPath::bezierPathWithRoundedRect(rect, radius);
  context.setFillColor(RGBA{0, 0, 0, 0.4});
  context.fillPath(UIBezierPath::bezierPathWithRoundedRect(
      CGRectMake(rect.origin.x, rect.origin.y + 2, w, h), radius));
  kg::ui::fillVerticalGradient(context, panel, rect, {0.16, 0.24, 0.5, 0.94},
                               {0.03, 0.08, 0.28, 0.94});
  context.setStrokeColor(RGBA{1, 1, 1, 0.9});
  context.setLineWidth(2);
  context.strokePath(
      UIBezierPath::bezierPathWithRoundedRect(CGRectMake(1, 1, w - 2, h - 2), radius - 1));
  // The curved sheen across the top.
  context.saveGState();
  // The clip and the transforms below would also affect the text and buttons, so they are kept
  // between the save and restore.
  context.clipToPath(panel);
  context.translateCTM(w / 2, -w * 0.9);
  context.scaleCTM(1.1, 1);
  UIBezierPath sheen;
  // The circle's centre lies 0.9 w above the panel and its radius is 30 more than that, so its
  // lowest point is 30 below the top edge in the middle. At width 284 the curve climbs to about
  // the top edge at both sides.
  sheen.addArcWithCenter({0, 0}, w * 0.9 + 30, 0, 2 * M_PI, true);
  context.setFillColor(RGBA{1, 1, 1, 0.12});
  context.fillPath(sheen);
  context.restoreGState();

  const double textBottom = kg::ui::firstButtonTop(buttons_, h);
  const UILabel* titleLabel = kg::ui::labelShowing(*this, title_);
  const UILabel* messageLabel = kg::ui::labelShowing(*this, message_);
  const auto title = kg::ui::panelTextStyle(kTitleFontSize, true, {1, 1, 1, 1}, {0, 0, 0, 0.6});
  const auto message =
      kg::ui::panelTextStyle(kMessageFontSize, false, {1, 1, 1, 1}, {0, 0, 0, 0.6});
  if (!title_.empty()) {
    const CGRect area = titleLabel
                            ? titleLabel->frame()
                            : CGRectMake(12, 14, w - 24, context.textHeight(title_, title, w - 24));
    // Never smaller than the message.
    kg::ui::drawFittedText(context, title_, title, area, kMessageFontSize);
  }
  if (!message_.empty()) {
    const double top = titleLabel ? CGRectGetMaxY(titleLabel->frame()) + 4 : 40;
    // Without a label the message takes the space down to the first button less a margin of 8,
    // held at zero when the buttons leave no room.
    const CGRect area = messageLabel
                            ? messageLabel->frame()
                            : CGRectMake(12, top, w - 24, std::max(textBottom - top - 8, 0.0));
    kg::ui::drawFittedText(context, message_, message, area);
  }
  for (int i = 0; i < numberOfButtons(); ++i) {
    const auto& button = buttons_[static_cast<std::size_t>(i)];
    // A hidden button is not painted, but layoutHeight() still reserves its place.
    if (button->isHidden()) continue;
    kg::ui::drawAlertButton(context, button->frame(), buttonTitles_[static_cast<std::size_t>(i)],
                            i == cancelButtonIndex_, button->isEnabled());
  }
}

// Tells which subviews drawRect() already paints. Labels are matched by their text, so an added
// label with the same text as the title or message counts as well; other added views, such as text
// fields, do not match.
bool UIAlertView::drawsSubview(const UIView& subview) const {
  auto* label = dynamic_cast<const UILabel*>(&subview);
  if (label && (label->text() == title_ || label->text() == message_)) return true;
  return kg::ui::isPanelButton(buttons_, subview);
}

std::optional<kg::ui::TextLine> UIAlertView::dumpText() const {
  std::string line = "alert " + kg::ui::quotedText(title_);
  // A message of spaces and line breaks is left out of the dump, though it still takes height:
  // "\n\n" counts as three lines in the layout.
  if (message_.find_first_not_of(" \n") != std::string::npos) {
    line += " " + kg::ui::quotedText(message_);
  }
  // Works on a copy, so the "(disabled)" marks stay out of the real titles.
  std::vector<std::string> titles = buttonTitles_;
  for (std::size_t i = 0; i < titles.size() && i < buttons_.size(); ++i) {
    if (!buttons_[i]->isEnabled()) titles[i] += " (disabled)";
  }
  // Fields added to the alert are described after it.
  return kg::ui::TextLine{line + ": " + kg::ui::joinedTitles(titles), false, false};
}

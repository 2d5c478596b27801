/*
 * Builds the composer's page and places its parts: rows of one height from the top, then a body
 * that takes the rest. Whether the Bcc field is hidden is the only record of its row being shown;
 * the layout skips it and rowCount, which the hairlines follow, reads it. Each layout ends by
 * working out the scroll shift afresh, kept in the origin of the page's bounds.
 */
#include "KGMailComposeView.h"

#include <KGUIKit/DrawingContext.h>
#include <KGUIKit/Dump.h>
#include <KGUIKit/Keyboard.h>
#include <UIKit/UIWindow.h>

#include <algorithm>

#include "KGMailBodyView.h"

namespace {

constexpr double kRowHeight = 44;
constexpr double kInset = 8;

std::shared_ptr<UILabel> titleLabel(const std::string& text) {
  auto label = kg::initWithFrame<UILabel>(CGRectZero);
  label->setText(text);
  label->setFont(UIFont::systemFontOfSize(16));
  label->setTextColor(UIColor::colorWithWhite(0.5, 1));
  label->setBackgroundColor(UIColor::clearColor());
  return label;
}

std::shared_ptr<UITextField> field(UIKeyboardType keyboard) {
  auto f = kg::initWithFrame<UITextField>(CGRectZero);
  f->setFont(UIFont::systemFontOfSize(16));
  f->setKeyboardType(keyboard);
  // An address must stay as typed, so the keyboard may neither capitalise nor correct it.
  if (keyboard == UIKeyboardTypeEmailAddress) {
    f->setAutocapitalizationType(UITextAutocapitalizationTypeNone);
    f->setAutocorrectionType(UITextAutocorrectionTypeNo);
  }
  return f;
}

}  // namespace

bool KGMailComposeView::initWithFrame(const CGRect& frame) {
  if (!UIView::initWithFrame(frame)) return false;
  setBackgroundColor(UIColor::whiteColor());
  toLabel_ = titleLabel("To:");
  ccLabel_ = titleLabel("Cc:");
  bccLabel_ = titleLabel("Bcc:");
  subjectLabel_ = titleLabel("Subject:");
  to_ = field(UIKeyboardTypeEmailAddress);
  cc_ = field(UIKeyboardTypeEmailAddress);
  bcc_ = field(UIKeyboardTypeEmailAddress);
  subject_ = field(UIKeyboardTypeDefault);
  body_ = kg::initWithFrame<KGMailBodyView>(CGRectZero);
  for (const auto& view : std::vector<std::shared_ptr<UIView>>{
           toLabel_, to_, ccLabel_, cc_, bccLabel_, bcc_, subjectLabel_, subject_, body_}) {
    addSubview(view);
  }
  // Comes after the labels and fields are made, since it uses the Bcc pair at once.
  setShowsBcc(false);
  return true;
}

void KGMailComposeView::setShowsBcc(bool shows) {
  bccLabel_->setHidden(!shows);
  bcc_->setHidden(!shows);
  setNeedsLayout();
}

int KGMailComposeView::rowCount() const {
  return bcc_->isHidden() ? 3 : 4;
}

void KGMailComposeView::layoutSubviews() {
  const double w = bounds().size.width;
  const std::pair<std::shared_ptr<UILabel>, std::shared_ptr<UITextField>> rows[] = {
      {toLabel_, to_}, {ccLabel_, cc_}, {bccLabel_, bcc_}, {subjectLabel_, subject_}};
  double y = 0;
  for (const auto& [label, f] : rows) {
    if (f->isHidden()) continue;
    // At a width of 320 the To label starts at 8 and is 32 wide, and its field starts at 44 and is
    // 268 wide. It ends at 312, which leaves the same inset of 8 on the right.
    const double labelWidth = label == subjectLabel_ ? 66 : label == bccLabel_ ? 38 : 32;
    label->setFrame(CGRectMake(kInset, y, labelWidth, kRowHeight));
    // One point lower and two shorter than the row, so that the field does not cover the hairlines
    // at multiples of the row height.
    f->setFrame(CGRectMake(kInset + labelWidth + 4, y + 1, w - labelWidth - 2 * kInset - 4,
                           kRowHeight - 2));
    y += kRowHeight;
  }
  // Starts below the last hairline: at 133 with three rows, at 177 with four. A page shorter than
  // its rows gives a height of 0, not a negative one.
  body_->setFrame(CGRectMake(0, y + 1, w, std::max(0.0, bounds().size.height - y - 1)));
  scrollBodyIntoView();
}

// While the body is edited and the keyboard leaves it less than two lines,
// the rows above go up out of the way, as the phone's page scrolls.
void KGMailComposeView::scrollBodyIntoView() {
  double shift = 0;
  auto window = this->window();
  const CGRect keyboard = window ? kg::ui::shownKeyboardFrame(*window) : CGRectZero;
  if (body_->isEditing() && keyboard.size.height > 0) {
    const CGRect page = bounds();
    const double keyboardTop = convertPointFromView(keyboard.origin, nullptr).y + page.origin.y;
    const double needed = body_->frame().origin.y + body_->lineHeight() * 2 + 2 * kInset;
    // With the body's top at 133 and lines of 20, needed is 189; a keyboardTop of 160 then gives a
    // shift of 29. The upper bound stops the scroll once the body's top reaches the page's top.
    shift = std::clamp(needed - keyboardTop, 0.0, body_->frame().origin.y);
  }
  // Written only on a change, so that a settled page does not alter its bounds from within its own
  // layout.
  if (bounds().origin.y != shift) setBounds({{0, shift}, bounds().size});
}

void KGMailComposeView::drawRect(kg::ui::DrawingContext& context, const CGRect& rect) {
  context.setFillColor(kg::ui::RGBA{0.8, 0.8, 0.8, 1});
  // Row n has its line at n * 44, the same step as in layoutSubviews. The last one divides Subject
  // from the body.
  for (int row = 1; row <= rowCount(); ++row) {
    context.fillRect(CGRectMake(0, row * kRowHeight, rect.size.width, 1));
  }
}

void KGMailComposeView::dumpFields(kg::ui::DumpFields& fields) const {
  UIView::dumpFields(fields);
  fields.add("toRecipients", to_->text());
  fields.add("ccRecipients", cc_->text());
  fields.add("bccRecipients", bcc_->text());
  fields.add("subject", subject_->text());
  fields.add("isHTML", isHTML_);
}

std::optional<kg::ui::TextLine> KGMailComposeView::dumpText() const {
  return kg::ui::TextLine{std::string("mail composer") + (isHTML_ ? " (HTML)" : "")};
}

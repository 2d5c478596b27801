/*
 * Edits, masks and draws a single line of UTF-8 text. Becoming first responder turns editing on
 * and, in a window, brings up the keyboard. Typing comes in through insertText() and deleting
 * through deleteBackward(); both change the text in replace(), where the delegate may refuse. They
 * work at the end of the text only, so the caret has no stored position and is placed from the
 * text's width. Editing state and text also decide whether the clear button shows, which in turn
 * sets the room for the text.
 */
#include <KGUIKit/DrawingContext.h>
#include <KGUIKit/Dump.h>
#include <UIKit/UITextField.h>
#include <UIKit/UIWindow.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "DrawingStyles.h"
#include "Keyboard.h"
#include "NavigationButton.h"

namespace {
// The caret and the room it keeps after the text.
constexpr double kCaretWidth = 4;

// The byte length of the last UTF-8 character of `text`.
std::size_t lastCharacterLength(const std::string& text) {
  // Counts back over continuation bytes (10xxxxxx) up to and including the lead byte: "aé" is 61
  // C3 A9, so the result is 2. Empty text gives 0.
  std::size_t length = 0;
  for (auto i = text.size(); i > 0; --i) {
    ++length;
    if ((static_cast<unsigned char>(text[i - 1]) & 0xC0) != 0x80) break;
  }
  return length;
}
}  // namespace

bool UITextField::initWithFrame(const CGRect& frame) {
  if (!UIControl::initWithFrame(frame)) return false;
  setBackgroundColor(nullptr);
  font_ = UIFont::systemFontOfSize(17);
  textColor_ = UIColor::blackColor();
  return true;
}

void UITextField::setFont(std::shared_ptr<UIFont> font) {
  // A null font falls back to the default, because visibleText() and drawRect() use font_ without
  // a check.
  font_ = font ? std::move(font) : UIFont::systemFontOfSize(17);
}

void UITextField::setTextColor(std::shared_ptr<UIColor> color) {
  textColor_ = color ? std::move(color) : UIColor::blackColor();
}

std::shared_ptr<UITextField> UITextField::self() {
  return std::static_pointer_cast<UITextField>(shared_from_this());
}

// The delegate and then the base class may refuse before anything changes here. editing_ goes on
// ahead of the keyboard and the notices, so those they call meet a field that is already editing.
// A repeated call sends no second notice.
bool UITextField::becomeFirstResponder() {
  if (editing_) return true;
  if (auto d = delegate(); d && !d->textFieldShouldBeginEditing(self())) return false;
  if (!UIControl::becomeFirstResponder()) return false;
  editing_ = true;
  if (auto window = this->window()) UIKeyboard::showIn(*window, *this);
  if (auto d = delegate()) d->textFieldDidBeginEditing(self());
  sendActionsForControlEvents(UIControlEventEditingDidBegin);
  return true;
}

bool UITextField::canResignFirstResponder() const {
  auto d = delegate();
  return !d || !editing_ ||
         d->textFieldShouldEndEditing(std::const_pointer_cast<UITextField>(
             std::static_pointer_cast<const UITextField>(shared_from_this())));
}

bool UITextField::resignFirstResponder() {
  if (!editing_) return UIControl::resignFirstResponder();
  // When the base class refuses, editing_ stays on, so the field goes on taking text and no end
  // notice is sent.
  if (!UIControl::resignFirstResponder()) return false;
  editing_ = false;
  if (auto window = this->window()) {
    // Another field that took over keeps the keyboard.
    if (!std::dynamic_pointer_cast<UITextField>(window->firstResponder()))
      UIKeyboard::hideIn(*window);
  }
  if (auto d = delegate()) d->textFieldDidEndEditing(self());
  sendActionsForControlEvents(UIControlEventEditingDidEnd);
  return true;
}

// The range counts bytes of the UTF-8 text, not characters, and may start no later than its end,
// since std::string::replace throws beyond that. A refusal leaves the text alone and sends no
// event.
bool UITextField::replace(const NSRange& range, const std::string& replacement) {
  if (auto d = delegate(); d && !d->textField(self(), range, replacement)) return false;
  text_.replace(range.location, range.length, replacement);
  sendActionsForControlEvents(UIControlEventEditingChanged);
  return true;
}

void UITextField::pressReturn() {
  if (enablesReturnKey_ && text_.empty()) return;
  if (auto d = delegate(); d && !d->textFieldShouldReturn(self())) return;
  // Read before the actions go out, since a target may change the registrations while it runs.
  const bool ends = (allControlEvents() & UIControlEventEditingDidEndOnExit) != 0;
  sendActionsForControlEvents(UIControlEventEditingDidEndOnExit);
  if (ends) resignFirstResponder();
}

void UITextField::insertText(const std::string& text) {
  // A delegate may let go of the field on Return (closing its alert).
  auto keep = self();
  // Feeds in one UTF-8 character at a time, so the delegate judges each by itself: "aé\n" becomes
  // "a", the two bytes of "é", then a press of Return. A Tab moves the focus and drops the rest.
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t length = 1;
    while (i + length < text.size() &&
           (static_cast<unsigned char>(text[i + length]) & 0xC0) == 0x80) {
      ++length;
    }
    const std::string character = text.substr(i, length);
    i += length;
    if (character == "\n") {
      pressReturn();
    } else if (character == "\t") {
      focusNextField();
      return;
    } else {
      replace({text_.size(), 0}, character);
    }
    // Once a Return or a delegate has ended the editing, the remaining text is dropped.
    if (!editing_) return;
  }
}

namespace {
void collectFields(const std::shared_ptr<UIView>& view,
                   std::vector<std::shared_ptr<UITextField>>& fields) {
  // A hidden or non-interactive view takes its whole subtree out of the Tab order. Disabled fields
  // are still collected; focusNextField() passes over them.
  if (view->isHidden() || !view->isUserInteractionEnabled()) return;
  if (auto field = std::dynamic_pointer_cast<UITextField>(view)) fields.push_back(field);
  for (const auto& child : view->subviews()) collectFields(child, fields);
}
}  // namespace

// As a hardware keyboard's Tab: the next field of the window, in the order
// the tree shows them, the first after the last.
void UITextField::focusNextField() {
  auto window = this->window();
  if (!window) return;
  std::vector<std::shared_ptr<UITextField>> fields;
  collectFields(window, fields);
  auto me = std::find(fields.begin(), fields.end(), self());
  if (me == fields.end()) return;
  // From the last of A, B and C the search wraps to A. Fields that are disabled or refuse focus
  // are passed over, and coming back to this field ends the loop, even when it is the only one.
  for (auto it = std::next(me);; ++it) {
    if (it == fields.end()) it = fields.begin();
    if (it == me || ((*it)->isEnabled() && (*it)->becomeFirstResponder())) return;
  }
}

void UITextField::deleteBackward() {
  if (text_.empty()) return;
  const std::size_t length = lastCharacterLength(text_);
  replace({text_.size() - length, length}, "");
}

// An empty rectangle stands for no button; textRect() and drawRect() test its width. The button is
// at most 19 points high and 4 from the right edge: in a 200 by 31 field it sits at x 177, y 6.
CGRect UITextField::clearButtonRect() const {
  bool shown = false;
  switch (clearButtonMode_) {
    case UITextFieldViewModeWhileEditing:
      shown = editing_;
      break;
    case UITextFieldViewModeUnlessEditing:
      shown = !editing_;
      break;
    case UITextFieldViewModeAlways:
      shown = true;
      break;
    default:
      break;
  }
  if (!shown || text_.empty()) return CGRectZero;
  const CGRect b = bounds();
  const double size = std::min(19.0, b.size.height);
  return CGRectMake(b.size.width - size - 4, (b.size.height - size) / 2, size, size);
}

void UITextField::touchEndedInside(const UITouch& touch) {
  const CGPoint point = touch.locationInView(std::static_pointer_cast<UIView>(shared_from_this()));
  if (editing_ && CGRectContainsPoint(CGRectInset(clearButtonRect(), -6, -6), point)) {
    if (auto d = delegate(); d && !d->textFieldShouldClear(self())) return;
    // Cleared here and not through replace(), so the delegate is asked textFieldShouldClear() and
    // not about a range as well.
    text_.clear();
    sendActionsForControlEvents(UIControlEventEditingChanged);
    return;
  }
  if (!editing_) becomeFirstResponder();
}

std::string UITextField::shownText() const {
  if (!secure_) return text_;
  std::string dots;
  for (unsigned char c : text_) {
    // One bullet for each byte that starts a character: "aé" has three bytes and gives two.
    if ((c & 0xC0) != 0x80) dots += "\u2022";
  }
  return dots;
}

CGRect UITextField::textRect() const {
  const CGRect b = bounds();
  const double inset = borderStyle_ == UITextBorderStyleNone ? 0 : 6;
  const CGRect clear = clearButtonRect();
  // In a 200 point field with an inset of 6, a button at x 177 ends the text at 175 and leaves 169
  // points; without it 188 are left.
  const double right = clear.size.width > 0 ? clear.origin.x - 2 : b.size.width - inset;
  return CGRectMake(inset, 0, std::max(0.0, right - inset), b.size.height);
}

// While editing, drops whole characters from the front until the rest fits beside the caret. There
// is no drawing context here, so the width is an estimate, where drawRect() measures. If nothing
// fits, the result is empty.
std::string UITextField::visibleText() const {
  std::string shown = shownText();
  if (!editing_) return shown;
  const double room = textRect().size.width - kCaretWidth;
  const double size = font_->pointSize();
  while (!shown.empty() && kg::ui::estimatedTextWidth(shown, size) > room) {
    std::size_t first = 1;
    while (first < shown.size() && (static_cast<unsigned char>(shown[first]) & 0xC0) == 0x80) {
      ++first;
    }
    shown.erase(0, first);
  }
  return shown;
}

void UITextField::drawRect(kg::ui::DrawingContext& context, const CGRect& rect) {
  using kg::ui::RGBA;
  const double w = rect.size.width, h = rect.size.height;
  switch (borderStyle_) {
    case UITextBorderStyleLine:
      context.setStrokeColor(RGBA{0, 0, 0, 1});
      context.strokeRect(CGRectInset(rect, 0.5, 0.5));
      break;
    case UITextBorderStyleBezel:
      context.setStrokeColor(RGBA{0.4, 0.4, 0.4, 1});
      context.strokeRect(CGRectInset(rect, 0.5, 0.5));
      context.setStrokeColor(RGBA{0.75, 0.75, 0.75, 1});
      context.strokeLine({1.5, 1.5}, {w - 1.5, 1.5});
      break;
    case UITextBorderStyleRoundedRect: {
      const auto shape = UIBezierPath::bezierPathWithRoundedRect(CGRectInset(rect, 0.5, 0.5), 7);
      context.setFillColor(RGBA{1, 1, 1, 1});
      context.fillPath(shape);
      context.setStrokeColor(RGBA{0.55, 0.55, 0.55, 1});
      context.strokePath(shape);
      break;
    }
    default:
      break;
  }
  const CGRect area = textRect();
  kg::ui::TextStyle style;
  style.pointSize = font_->pointSize();
  style.bold = font_->isBold();
  style.alignment = textAlignment_;
  style.numberOfLines = 1;
  const bool placeholder = text_.empty();
  style.color = placeholder ? RGBA{0.7, 0.7, 0.7, 1} : kg::ui::rgbaOf(*textColor_);
  const std::string shown = placeholder ? placeholder_ : shownText();
  // The placeholder counts as width 0, so the caret stands where typing begins and not after the
  // placeholder.
  const double width = placeholder ? 0 : context.textWidth(shown, style);
  double caret = area.origin.x + std::min(area.size.width, width);
  // Half the free room leads to the end of centred text: for an area at 6, 188 wide, and text of
  // 100, the caret is at 106 + 44 = 150.
  if (textAlignment_ == UITextAlignmentCenter) caret += std::max(0.0, area.size.width - width) / 2;
  if (textAlignment_ == UITextAlignmentRight) caret = CGRectGetMaxX(area) - kCaretWidth;
  if (editing_ && width > area.size.width - kCaretWidth) {
    // Scrolled so that the end, where the caret is, stays in view; the
    // beginning goes out on the left.
    style.alignment = UITextAlignmentLeft;
    style.lineBreakMode = UILineBreakModeClip;
    // With the area ending at 194 and text 300 wide, drawing starts at 194 - 4 - 300 = -110 and
    // ends at 190, right at the caret. The clip hides what lies left of the area.
    const double left = CGRectGetMaxX(area) - kCaretWidth - width;
    context.saveGState();
    context.clipToPath(UIBezierPath::bezierPathWithRect(area));
    context.drawText(shown, style, CGRectMake(left, 0, width + 2, h));
    context.restoreGState();
    caret = CGRectGetMaxX(area) - kCaretWidth;
  } else {
    context.drawText(shown, style, area);
  }
  if (editing_) {
    context.setFillColor(RGBA{0.26, 0.42, 0.95, 1});
    context.fillRect(CGRectMake(caret + 1, (h - style.pointSize - 4) / 2, 2, style.pointSize + 4));
  }
  const CGRect clear = clearButtonRect();
  if (clear.size.width > 0) {
    UIBezierPath disc;
    const CGPoint c{clear.origin.x + clear.size.width / 2, clear.origin.y + clear.size.height / 2};
    disc.addArcWithCenter(c, clear.size.width / 2, 0, 2 * M_PI, true);
    context.setFillColor(RGBA{0.7, 0.7, 0.7, 1});
    context.fillPath(disc);
    context.setStrokeColor(RGBA{1, 1, 1, 1});
    context.setLineWidth(2);
    context.strokeLine({c.x - 3.5, c.y - 3.5}, {c.x + 3.5, c.y + 3.5});
    context.strokeLine({c.x - 3.5, c.y + 3.5}, {c.x + 3.5, c.y - 3.5});
  }
}

void UITextField::dumpFields(kg::ui::DumpFields& fields) const {
  UIControl::dumpFields(fields);
  // A secure field dumps bullets for its text, and visibleText() below is masked too, since it
  // starts from shownText().
  fields.add("text", secure_ ? shownText() : text_);
  fields.add("placeholder", placeholder_);
  fields.add("font", font_.get());
  fields.add("textColor", textColor_.get());
  fields.add("textAlignment", textAlignment_);
  fields.add("borderStyle", borderStyle_);
  fields.add("keyboardType", keyboardType_);
  fields.add("autocapitalizationType", autocapitalization_);
  fields.add("autocorrectionType", autocorrection_);
  fields.add("secureTextEntry", secure_);
  fields.add("returnKeyType", returnKeyType_);
  fields.add("clearButtonMode", clearButtonMode_);
  fields.add("editing", editing_);
  fields.add("visibleText", visibleText());
}

std::optional<kg::ui::TextLine> UITextField::dumpText() const {
  std::string line = text_.empty() ? "text field placeholder " + kg::ui::quotedText(placeholder_)
                                   : "text field " + kg::ui::quotedText(shownText());
  if (editing_) line += " (editing)";
  // Added only when editing has pushed the beginning of the text out of view.
  if (const std::string visible = visibleText(); !text_.empty() && visible != shownText()) {
    line += " showing " + kg::ui::quotedText(visible);
  }
  return kg::ui::TextLine{line};
}

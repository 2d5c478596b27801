#include "KGMailBodyView.h"

#include <KGUIKit/DrawingContext.h>
#include <KGUIKit/Dump.h>
#include <KGUIKit/Keyboard.h>
#include <UIKit/UIWindow.h>

#include <algorithm>
#include <cmath>

namespace {
constexpr double kInset = 8;

double lineHeightFor(double pointSize) {
  return std::round(pointSize * 1.2);
}

double caretHeight(double pointSize) {
  return pointSize + 4;
}

// How wide the last line of a paragraph wrapped at words in `width` is.
double lastLineWidth(kg::ui::DrawingContext& context, const std::string& paragraph,
                     const kg::ui::TextStyle& style, double width) {
  std::string line;
  std::size_t start = 0;
  while (start < paragraph.size()) {
    std::size_t end = paragraph.find(' ', start);
    end = end == std::string::npos ? paragraph.size() : end + 1;
    const std::string word = paragraph.substr(start, end - start);
    if (!line.empty() && context.textWidth(line + word, style) > width) line.clear();
    line += word;
    start = end;
  }
  return context.textWidth(line, style);
}
}  // namespace

bool KGMailBodyView::initWithFrame(const CGRect& frame) {
  if (!UITextField::initWithFrame(frame)) return false;
  setFont(UIFont::systemFontOfSize(16));
  setBackgroundColor(UIColor::whiteColor());
  return true;
}

double KGMailBodyView::lineHeight() const {
  return lineHeightFor(font() ? font()->pointSize() : 16);
}

bool KGMailBodyView::becomeFirstResponder() {
  if (!UITextField::becomeFirstResponder()) return false;
  if (auto page = superview()) page->setNeedsLayout();
  return true;
}

bool KGMailBodyView::resignFirstResponder() {
  if (!UITextField::resignFirstResponder()) return false;
  if (auto page = superview()) page->setNeedsLayout();
  return true;
}

void KGMailBodyView::insertText(const std::string& text) {
  // Each new line typed starts a line; the rest is typed as in a field.
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    if (end > start) UITextField::insertText(text.substr(start, end - start));
    if (end == text.size() || !isEditing()) return;
    newLine();
    start = end + 1;
  }
}

void KGMailBodyView::newLine() {
  if (auto d = delegate();
      d && !d->textField(std::static_pointer_cast<UITextField>(shared_from_this()),
                         NSRange{text().size(), 0}, "\n")) {
    return;
  }
  setText(text() + "\n");
  sendActionsForControlEvents(UIControlEventEditingChanged);
}

CGRect KGMailBodyView::caretRect() const {
  const double size = font() ? font()->pointSize() : 16;
  const double width = std::max(1.0, bounds().size.width - 2 * kInset);
  // Each line the text breaks itself wraps on its own; the caret ends the
  // last one.
  int lines = 0;
  double lastWidth = 0;
  std::size_t start = 0;
  const std::string& all = text();
  while (true) {
    const std::size_t end = std::min(all.find('\n', start), all.size());
    const double w = kg::ui::estimatedTextWidth(all.substr(start, end - start), size);
    const int wrapped = std::max(1, static_cast<int>(std::ceil(w / width)));
    lines += wrapped;
    lastWidth = w - (wrapped - 1) * width;
    if (end == all.size()) break;
    start = end + 1;
  }
  const double lh = lineHeightFor(size);
  return CGRectMake(kInset + std::min(lastWidth, width), kInset + (lines - 1) * lh, 2,
                    caretHeight(size));
}

double KGMailBodyView::visibleBottom() const {
  double bottom = bounds().size.height;
  auto window = this->window();
  if (!window) return bottom;
  const CGRect keyboard = kg::ui::shownKeyboardFrame(*window);
  if (keyboard.size.height <= 0) return bottom;
  return std::min(bottom, convertPointFromView(keyboard.origin, nullptr).y);
}

double KGMailBodyView::scrollFor(double caretBottom) const {
  if (!isEditing()) return 0;
  return std::max(0.0, caretBottom + kInset - visibleBottom());
}

double KGMailBodyView::scrollOffset() const {
  return scrollFor(CGRectGetMaxY(caretRect()));
}

void KGMailBodyView::drawRect(kg::ui::DrawingContext& context, const CGRect& rect) {
  kg::ui::TextStyle style;
  style.pointSize = font() ? font()->pointSize() : 16;
  style.color = kg::ui::rgbaOf(*textColor());
  style.numberOfLines = 0;
  style.lineBreakMode = UILineBreakModeWordWrap;
  const double width = std::max(0.0, rect.size.width - 2 * kInset);
  // A text ending in a new line puts the caret on a line of its own.
  const std::string& all = text();
  const bool openLine = !all.empty() && all.back() == '\n';
  const double height =
      all.empty() ? 0 : context.textHeight(all + (openLine ? " " : ""), style, width);
  const double lastLine = all.empty() ? 0 : lineHeightFor(style.pointSize);
  const double caretTop = kInset + std::max(0.0, height - lastLine);
  const double caretBottom = caretTop + caretHeight(style.pointSize);
  const double offset = scrollFor(caretBottom);
  context.saveGState();
  context.clipToPath(UIBezierPath::bezierPathWithRect(rect));
  context.translateCTM(0, -offset);
  context.drawText(all, style, CGRectMake(kInset, kInset, width, height));
  if (isEditing()) {
    const std::string last =
        all.substr(all.rfind('\n') == std::string::npos ? 0 : all.rfind('\n') + 1);
    const double x = std::min(width, lastLineWidth(context, last, style, width));
    context.setFillColor(kg::ui::RGBA{0.26, 0.42, 0.95, 1});
    context.fillRect(CGRectMake(kInset + x, caretTop, 2, caretHeight(style.pointSize)));
  }
  context.restoreGState();
}

void KGMailBodyView::dumpFields(kg::ui::DumpFields& fields) const {
  UITextField::dumpFields(fields);
  fields.add("caretRect", caretRect());
  fields.add("scrollOffset", scrollOffset());
}

std::optional<kg::ui::TextLine> KGMailBodyView::dumpText() const {
  std::string line = "body " + kg::ui::quotedText(text());
  if (isEditing()) line += " (editing)";
  return kg::ui::TextLine{line};
}

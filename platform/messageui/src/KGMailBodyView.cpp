#include "KGMailBodyView.h"

#include <KGUIKit/DrawingContext.h>
#include <KGUIKit/Dump.h>

namespace {
constexpr double kInset = 8;
}

bool KGMailBodyView::initWithFrame(const CGRect& frame) {
  if (!UITextField::initWithFrame(frame)) return false;
  setFont(UIFont::systemFontOfSize(16));
  setBackgroundColor(UIColor::whiteColor());
  return true;
}

void KGMailBodyView::insertText(const std::string& text) {
  if (text != "\n") {
    UITextField::insertText(text);
    return;
  }
  if (auto d = delegate();
      d && !d->textField(std::static_pointer_cast<UITextField>(shared_from_this()),
                         NSRange{this->text().size(), 0}, text)) {
    return;
  }
  setText(this->text() + text);
  sendActionsForControlEvents(UIControlEventEditingChanged);
}

void KGMailBodyView::drawRect(kg::ui::DrawingContext& context, const CGRect& rect) {
  kg::ui::TextStyle style;
  style.pointSize = font() ? font()->pointSize() : 16;
  style.color = kg::ui::rgbaOf(*textColor());
  style.numberOfLines = 0;
  style.lineBreakMode = UILineBreakModeWordWrap;
  const double width = std::max(0.0, rect.size.width - 2 * kInset);
  const double height = context.textHeight(text(), style, width);
  context.drawText(text(), style, CGRectMake(kInset, kInset, width, height));
  if (isEditing()) {
    context.setFillColor(kg::ui::RGBA{0.26, 0.42, 0.95, 1});
    context.fillRect(CGRectMake(kInset, kInset + height + 2, 2, style.pointSize + 4));
  }
}

std::optional<kg::ui::TextLine> KGMailBodyView::dumpText() const {
  std::string line = "body " + kg::ui::quotedText(text());
  if (isEditing()) line += " (editing)";
  return kg::ui::TextLine{line};
}

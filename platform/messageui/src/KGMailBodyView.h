#pragma once
// The composer's body: a text field of many lines. Return starts a new line;
// the text is drawn from the top and wraps at words. While it is edited, it
// scrolls up so that the caret's line stays above the keyboard.
#include <UIKit/UITextField.h>

class KGMailBodyView : public UITextField {
 public:
  const char* className() const override { return "KGMailBodyView"; }
  bool initWithFrame(const CGRect& frame) override;

  void insertText(const std::string& text) override;
  // The page lays itself out again to keep the body in view.
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;
  // One line of the body's text.
  double lineHeight() const;

  // Where the caret is, in the body's coordinates before scrolling, with
  // lines wrapped at an estimated width.
  CGRect caretRect() const;
  // How far the text is scrolled up: the least that shows the caret's line
  // above the keyboard; 0 while not editing.
  double scrollOffset() const;

  void drawRect(kg::ui::DrawingContext& context, const CGRect& rect) override;
  void dumpFields(kg::ui::DumpFields& fields) const override;
  // `body "..."`, with "(editing)".
  std::optional<kg::ui::TextLine> dumpText() const override;

 private:
  void newLine();
  // The bottom of what shows of the body: above the keyboard while one is
  // shown.
  double visibleBottom() const;
  double scrollFor(double caretBottom) const;
};

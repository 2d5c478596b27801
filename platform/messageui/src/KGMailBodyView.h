#pragma once
// The composer's body: a text field of many lines. Return starts a new line;
// the text is drawn from the top and wraps at words.
#include <UIKit/UITextField.h>

class KGMailBodyView : public UITextField {
 public:
  const char* className() const override { return "KGMailBodyView"; }
  bool initWithFrame(const CGRect& frame) override;

  void insertText(const std::string& text) override;

  void drawRect(kg::ui::DrawingContext& context, const CGRect& rect) override;
  // `body "..."`, with "(editing)".
  std::optional<kg::ui::TextLine> dumpText() const override;
};

#pragma once
// The composer's page: a row each for To, Cc, Bcc (only when the program
// gave Bcc recipients) and Subject, a title label and a field, divided by
// hairlines, and the body below them.
#include <UIKit/UILabel.h>
#include <UIKit/UITextField.h>
#include <UIKit/UIView.h>

#include <memory>

class KGMailBodyView;

class KGMailComposeView : public UIView {
 public:
  const char* className() const override { return "KGMailComposeView"; }
  bool initWithFrame(const CGRect& frame) override;

  const std::shared_ptr<UITextField>& toField() const { return to_; }
  const std::shared_ptr<UITextField>& ccField() const { return cc_; }
  const std::shared_ptr<UITextField>& bccField() const { return bcc_; }
  void setShowsBcc(bool shows);
  const std::shared_ptr<UITextField>& subjectField() const { return subject_; }
  const std::shared_ptr<KGMailBodyView>& bodyView() const { return body_; }
  bool isHTML() const { return isHTML_; }
  void setHTML(bool html) { isHTML_ = html; }

  void layoutSubviews() override;
  void drawRect(kg::ui::DrawingContext& context, const CGRect& rect) override;
  void dumpFields(kg::ui::DumpFields& fields) const override;
  std::optional<kg::ui::TextLine> dumpText() const override;

 private:
  int rowCount() const;
  void scrollBodyIntoView();

  std::shared_ptr<UILabel> toLabel_, ccLabel_, bccLabel_, subjectLabel_;
  std::shared_ptr<UITextField> to_, cc_, bcc_, subject_;
  std::shared_ptr<KGMailBodyView> body_;
  bool isHTML_ = false;
};

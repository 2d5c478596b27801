#pragma once
// An alert in the middle of the window with a title, a message and buttons.
// Button indexes: the cancel button is 0 and the other buttons follow. The
// buttons are subviews tagged with their index plus one; views added to the
// alert stay on it. A shown alert is the window's top subview and takes every
// touch; a touch on one of its buttons (on release inside) tells the
// delegate which one, then dismisses the alert.
#include <UIKit/UIView.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class UIAlertView;
class UIButton;
class UILabel;

class UIAlertViewDelegate {
 public:
  virtual ~UIAlertViewDelegate() = default;
  // alertView:clickedButtonAtIndex:
  virtual void alertView(const std::shared_ptr<UIAlertView>& /*alertView*/,
                         int /*clickedButtonAtIndex*/) {}
  virtual void willPresentAlertView(const std::shared_ptr<UIAlertView>& /*alertView*/) {}
  virtual void didPresentAlertView(const std::shared_ptr<UIAlertView>& /*alertView*/) {}
  // alertView:willDismissWithButtonIndex: and didDismissWithButtonIndex:.
  virtual void alertViewWillDismiss(const std::shared_ptr<UIAlertView>& /*alertView*/,
                                    int /*buttonIndex*/) {}
  virtual void alertViewDidDismiss(const std::shared_ptr<UIAlertView>& /*alertView*/,
                                   int /*buttonIndex*/) {}
};

class UIAlertView : public UIView {
 public:
  const char* className() const override { return "UIAlertView"; }

  // [[UIAlertView alloc] initWithTitle:message:delegate:cancelButtonTitle:
  //   otherButtonTitles:]; nothing stands for nil.
  static std::shared_ptr<UIAlertView> initWithTitle(
      std::string title, std::string message, std::weak_ptr<UIAlertViewDelegate> delegate,
      std::optional<std::string> cancelButtonTitle,
      std::vector<std::string> otherButtonTitles = {});

  const std::string& title() const { return title_; }
  void setTitle(std::string title);
  const std::string& message() const { return message_; }
  void setMessage(std::string message);
  // Not owned.
  std::shared_ptr<UIAlertViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<UIAlertViewDelegate> delegate) { delegate_ = std::move(delegate); }

  int addButtonWithTitle(std::string title);
  // Empty for an index out of range.
  std::string buttonTitleAtIndex(int index) const;
  int numberOfButtons() const { return static_cast<int>(buttonTitles_.size()); }
  const std::vector<std::string>& buttonTitles() const { return buttonTitles_; }
  // -1 when there is none.
  int cancelButtonIndex() const { return cancelButtonIndex_; }
  int firstOtherButtonIndex() const { return firstOtherButtonIndex_; }
  std::shared_ptr<UIButton> buttonAtIndex(int index) const;

  // Presents the alert over the key window (marks it visible only, when
  // there is none). Showing a visible alert again does nothing.
  void show();
  bool isVisible() const { return visible_; }
  // Takes the alert away without telling the delegate of a click; the
  // delegate hears of the dismissal.
  void dismissWithClickedButtonIndex(int buttonIndex, bool animated);

  // 284 points wide: title, message (21 points per line, long lines wrapped
  // by an estimate), then the buttons, side by side when there are two.
  void layoutSubviews() override;
  // Over the dimmed screen: a rounded blue panel with a white rim and a
  // sheen, the title and message, then the buttons.
  void drawRect(kg::ui::DrawingContext& context, const CGRect& rect) override;
  bool drawsBackgroundColor() const override { return false; }
  // The title and message labels and the buttons.
  bool drawsSubview(const UIView& subview) const override;
  void dumpFields(kg::ui::DumpFields& fields) const override;
  // The title and the button titles; the buttons get no lines of their own.
  std::optional<kg::ui::TextLine> dumpText() const override;

 private:
  void buttonPressed(const id& sender);
  void placeButton(const std::string& title, int index);
  double layoutHeight(bool apply);

  std::string title_;
  std::string message_;
  std::weak_ptr<UIAlertViewDelegate> delegate_;
  std::vector<std::string> buttonTitles_;
  std::vector<std::shared_ptr<UIButton>> buttons_;
  std::shared_ptr<UILabel> titleLabel_;
  std::shared_ptr<UILabel> messageLabel_;
  int cancelButtonIndex_ = -1;
  int firstOtherButtonIndex_ = -1;
  bool visible_ = false;
};

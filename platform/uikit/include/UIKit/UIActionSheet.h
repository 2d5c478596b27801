#pragma once
// A sheet of buttons that slides up over the window and asks the user to
// choose. Button indexes: the destructive button is 0, the other buttons
// follow in order, and the cancel button is last; buttons added later go
// after those. A shown sheet is the window's top subview and takes every
// touch; a touch on one of its buttons (on release inside) tells the
// delegate which one, then dismisses the sheet.
#include <UIKit/UIView.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class UIActionSheet;
class UIButton;
class UILabel;

class UIActionSheetDelegate {
 public:
  virtual ~UIActionSheetDelegate() = default;
  // actionSheet:clickedButtonAtIndex:
  virtual void actionSheet(const std::shared_ptr<UIActionSheet>& /*actionSheet*/,
                           int /*clickedButtonAtIndex*/) {}
  virtual void willPresentActionSheet(const std::shared_ptr<UIActionSheet>& /*actionSheet*/) {}
  virtual void didPresentActionSheet(const std::shared_ptr<UIActionSheet>& /*actionSheet*/) {}
  // actionSheet:willDismissWithButtonIndex: and didDismissWithButtonIndex:.
  virtual void actionSheetWillDismiss(const std::shared_ptr<UIActionSheet>& /*actionSheet*/,
                                      int /*buttonIndex*/) {}
  virtual void actionSheetDidDismiss(const std::shared_ptr<UIActionSheet>& /*actionSheet*/,
                                     int /*buttonIndex*/) {}
};

using UIActionSheetStyle = int;
inline constexpr UIActionSheetStyle UIActionSheetStyleAutomatic = -1;
inline constexpr UIActionSheetStyle UIActionSheetStyleDefault = 0;
inline constexpr UIActionSheetStyle UIActionSheetStyleBlackTranslucent = 2;
inline constexpr UIActionSheetStyle UIActionSheetStyleBlackOpaque = 1;

class UIActionSheet : public UIView {
 public:
  const char* className() const override { return "UIActionSheet"; }

  // [[UIActionSheet alloc] initWithTitle:delegate:cancelButtonTitle:
  //   destructiveButtonTitle:otherButtonTitles:]; nothing stands for nil.
  static std::shared_ptr<UIActionSheet> initWithTitle(
      std::string title, std::weak_ptr<UIActionSheetDelegate> delegate,
      std::optional<std::string> cancelButtonTitle,
      std::optional<std::string> destructiveButtonTitle,
      std::vector<std::string> otherButtonTitles = {});

  const std::string& title() const { return title_; }
  void setTitle(std::string title);
  // Not owned.
  std::shared_ptr<UIActionSheetDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<UIActionSheetDelegate> delegate) {
    delegate_ = std::move(delegate);
  }
  UIActionSheetStyle actionSheetStyle() const { return style_; }
  void setActionSheetStyle(UIActionSheetStyle style) { style_ = style; }

  // The new button's index.
  int addButtonWithTitle(std::string title);
  // Empty for an index out of range.
  std::string buttonTitleAtIndex(int index) const;
  int numberOfButtons() const { return static_cast<int>(buttonTitles_.size()); }
  const std::vector<std::string>& buttonTitles() const { return buttonTitles_; }
  // -1 when there is none.
  int cancelButtonIndex() const { return cancelButtonIndex_; }
  void setCancelButtonIndex(int index) { cancelButtonIndex_ = index; }
  int destructiveButtonIndex() const { return destructiveButtonIndex_; }
  void setDestructiveButtonIndex(int index) { destructiveButtonIndex_ = index; }
  int firstOtherButtonIndex() const { return firstOtherButtonIndex_; }
  // The button view of an index (also its subview tagged index + 1).
  std::shared_ptr<UIButton> buttonAtIndex(int index) const;

  // Presents the sheet at the bottom of the view's window (of the root of
  // its tree when that is no window). Showing a visible sheet again does
  // nothing.
  void showInView(const std::shared_ptr<UIView>& view);
  bool isVisible() const { return visible_; }
  // Takes the sheet away without telling the delegate of a click; the
  // delegate hears of the dismissal.
  void dismissWithClickedButtonIndex(int buttonIndex, bool animated);

  void layoutSubviews() override;
  // Over the dimmed screen: the panel in its style, the title, then the
  // buttons, the destructive one red and the cancel one dark.
  void drawRect(kg::ui::DrawingContext& context, const CGRect& rect) override;
  bool drawsBackgroundColor() const override { return false; }
  // The title label and the buttons.
  bool drawsSubview(const UIView& subview) const override;
  void dumpFields(kg::ui::DumpFields& fields) const override;
  // The title and the button titles; the buttons get no lines of their own.
  std::optional<kg::ui::TextLine> dumpText() const override;

 private:
  void buttonPressed(const id& sender);
  void placeButton(const std::string& title, int index);
  double layoutHeight(double width, bool apply);

  std::string title_;
  std::weak_ptr<UIActionSheetDelegate> delegate_;
  UIActionSheetStyle style_ = UIActionSheetStyleAutomatic;
  std::vector<std::string> buttonTitles_;
  std::vector<std::shared_ptr<UIButton>> buttons_;
  std::shared_ptr<UILabel> titleLabel_;
  int cancelButtonIndex_ = -1;
  int destructiveButtonIndex_ = -1;
  int firstOtherButtonIndex_ = -1;
  bool visible_ = false;
};

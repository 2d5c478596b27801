#pragma once
// Buttons with a title, an image and a background image per control state.
// A state without its own value shows the normal state's. The title label
// carries the title's font, colour and shadow for the renderer; it is not one
// of the button's subviews.
#include <UIKit/UIControl.h>
#include <UIKit/UIImage.h>
#include <UIKit/UILabel.h>

#include <map>
#include <memory>
#include <string>

using UIButtonType = int;
inline constexpr UIButtonType UIButtonTypeCustom = 0;
inline constexpr UIButtonType UIButtonTypeRoundedRect = 1;
inline constexpr UIButtonType UIButtonTypeDetailDisclosure = 2;
inline constexpr UIButtonType UIButtonTypeInfoLight = 3;
inline constexpr UIButtonType UIButtonTypeInfoDark = 4;
inline constexpr UIButtonType UIButtonTypeContactAdd = 5;

class UIButton : public UIControl {
 public:
  const char* className() const override { return "UIButton"; }
  // A button of that type with a zero frame. Custom buttons (type 0) draw
  // only what they are given; a rounded-rectangle button has a white rounded
  // background and blue title. The other types are 22 x 22.
  static std::shared_ptr<UIButton> buttonWithType(UIButtonType type);
  UIButtonType buttonType() const { return buttonType_; }

  // An empty title takes the state's own title away.
  void setTitle(std::string title, UIControlState state);
  std::string titleForState(UIControlState state) const;
  void setTitleColor(std::shared_ptr<UIColor> color, UIControlState state);
  std::shared_ptr<UIColor> titleColorForState(UIControlState state) const;
  // Nothing takes the state's own image away.
  void setImage(std::shared_ptr<UIImage> image, UIControlState state);
  std::shared_ptr<UIImage> imageForState(UIControlState state) const;
  void setBackgroundImage(std::shared_ptr<UIImage> image, UIControlState state);
  std::shared_ptr<UIImage> backgroundImageForState(UIControlState state) const;

  // For the current state.
  std::string currentTitle() const { return titleForState(state()); }
  std::string accessibilityLabel() const override;
  std::shared_ptr<UIColor> currentTitleColor() const { return titleColorForState(state()); }
  std::shared_ptr<UIImage> currentImage() const { return imageForState(state()); }
  std::shared_ptr<UIImage> currentBackgroundImage() const {
    return backgroundImageForState(state());
  }

  const std::shared_ptr<UILabel>& titleLabel() const;

  UIEdgeInsets contentEdgeInsets() const { return contentEdgeInsets_; }
  void setContentEdgeInsets(const UIEdgeInsets& insets) { contentEdgeInsets_ = insets; }
  UIEdgeInsets titleEdgeInsets() const { return titleEdgeInsets_; }
  void setTitleEdgeInsets(const UIEdgeInsets& insets) { titleEdgeInsets_ = insets; }
  UIEdgeInsets imageEdgeInsets() const { return imageEdgeInsets_; }
  void setImageEdgeInsets(const UIEdgeInsets& insets) { imageEdgeInsets_ = insets; }

  // Where the renderer draws each part, in the button's coordinates. The
  // background image fills the bounds; the image (shrunk to fit, never
  // enlarged) and the title sit side by side, centred in the content rect.
  CGRect backgroundRectForBounds(const CGRect& bounds) const { return bounds; }
  CGRect contentRectForBounds(const CGRect& bounds) const;
  CGRect imageRectForContentRect(const CGRect& contentRect) const;
  CGRect titleRectForContentRect(const CGRect& contentRect) const;

  CGSize sizeThatFits(const CGSize& size) const override;
  void drawRect(kg::ui::DrawingContext& context, const CGRect& rect) override;
  void dumpFields(kg::ui::DumpFields& fields) const override;
  std::optional<kg::ui::TextLine> dumpText() const override;

 private:
  template <class V>
  static V lookup(const std::map<UIControlState, V>& values, UIControlState state);
  CGSize imageSizeIn(const CGRect& contentRect) const;
  void drawRoundGlyph(kg::ui::DrawingContext& context, const CGRect& bounds) const;
  CGSize titleSize() const;

  UIButtonType buttonType_ = UIButtonTypeCustom;
  std::map<UIControlState, std::string> titles_;
  std::map<UIControlState, std::shared_ptr<UIColor>> titleColors_;
  std::map<UIControlState, std::shared_ptr<UIImage>> images_;
  std::map<UIControlState, std::shared_ptr<UIImage>> backgroundImages_;
  // Made when first asked for: a button of pictures alone never needs it.
  mutable std::shared_ptr<UILabel> titleLabel_;
  UIEdgeInsets contentEdgeInsets_;
  UIEdgeInsets titleEdgeInsets_;
  UIEdgeInsets imageEdgeInsets_;
};

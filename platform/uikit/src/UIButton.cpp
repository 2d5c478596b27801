#include <KGUIKit/Dump.h>
#include <UIKit/UIButton.h>

#include <algorithm>

std::shared_ptr<UIButton> UIButton::buttonWithType(UIButtonType type) {
  auto button = kg::plainInit<UIButton>();
  button->buttonType_ = type;
  if (type == UIButtonTypeRoundedRect) {
    button->setBackgroundColor(UIColor::whiteColor());
    button->layer()->setCornerRadius(8);
    button->layer()->setBorderWidth(1);
    button->layer()->setBorderColor(UIColor::colorWithWhite(0.6, 1));
    button->setTitleColor(UIColor::colorWithRed(0.196, 0.31, 0.522, 1), UIControlStateNormal);
    button->setTitleColor(UIColor::whiteColor(), UIControlStateHighlighted);
  } else if (type != UIButtonTypeCustom) {
    button->setFrame(CGRectMake(0, 0, 22, 22));
  }
  return button;
}

bool UIButton::initWithFrame(const CGRect& frame) {
  if (!UIControl::initWithFrame(frame)) return false;
  titleLabel_ = kg::plainInit<UILabel>();
  titleLabel_->setBackgroundColor(UIColor::clearColor());
  titleLabel_->setFont(UIFont::boldSystemFontOfSize(15));
  titleLabel_->setTextAlignment(UITextAlignmentCenter);
  return true;
}

template <class V>
V UIButton::lookup(const std::map<UIControlState, V>& values, UIControlState state) {
  if (auto it = values.find(state); it != values.end()) return it->second;
  for (UIControlState flag :
       {UIControlStateDisabled, UIControlStateHighlighted, UIControlStateSelected}) {
    if (!(state & flag) || flag == state) continue;
    if (auto it = values.find(flag); it != values.end()) return it->second;
  }
  if (auto it = values.find(UIControlStateNormal); it != values.end()) return it->second;
  return V{};
}

void UIButton::setTitle(std::string title, UIControlState state) {
  if (title.empty()) {
    titles_.erase(state);
  } else {
    titles_[state] = std::move(title);
  }
  titleLabel_->setText(currentTitle());
}

std::string UIButton::titleForState(UIControlState state) const {
  return lookup(titles_, state);
}

void UIButton::setTitleColor(std::shared_ptr<UIColor> color, UIControlState state) {
  if (color) {
    titleColors_[state] = std::move(color);
  } else {
    titleColors_.erase(state);
  }
}

std::shared_ptr<UIColor> UIButton::titleColorForState(UIControlState state) const {
  auto color = lookup(titleColors_, state);
  return color ? color : UIColor::whiteColor();
}

void UIButton::setImage(std::shared_ptr<UIImage> image, UIControlState state) {
  if (image) {
    images_[state] = std::move(image);
  } else {
    images_.erase(state);
  }
}

std::shared_ptr<UIImage> UIButton::imageForState(UIControlState state) const {
  return lookup(images_, state);
}

void UIButton::setBackgroundImage(std::shared_ptr<UIImage> image, UIControlState state) {
  if (image) {
    backgroundImages_[state] = std::move(image);
  } else {
    backgroundImages_.erase(state);
  }
}

std::shared_ptr<UIImage> UIButton::backgroundImageForState(UIControlState state) const {
  return lookup(backgroundImages_, state);
}

CGRect UIButton::contentRectForBounds(const CGRect& bounds) const {
  return UIEdgeInsetsInsetRect(bounds, contentEdgeInsets_);
}

CGSize UIButton::titleSize() const {
  std::string title = currentTitle();
  if (title.empty()) return CGSizeZero;
  // Headless: an average glyph is taken as 0.55 em wide.
  double size = titleLabel_->font()->pointSize();
  return {0.55 * size * static_cast<double>(title.size()), 1.2 * size};
}

CGSize UIButton::imageSizeIn(const CGRect& contentRect) const {
  auto image = currentImage();
  if (!image) return CGSizeZero;
  CGSize size = image->size();
  return {std::min(size.width, std::max(0.0, contentRect.size.width)),
          std::min(size.height, std::max(0.0, contentRect.size.height))};
}

CGRect UIButton::imageRectForContentRect(const CGRect& contentRect) const {
  CGSize image = imageSizeIn(contentRect);
  CGSize title = titleSize();
  double total = std::min(contentRect.size.width, image.width + title.width);
  double x = contentRect.origin.x + (contentRect.size.width - total) / 2;
  double y = contentRect.origin.y + (contentRect.size.height - image.height) / 2;
  return UIEdgeInsetsInsetRect(CGRectMake(x, y, image.width, image.height), imageEdgeInsets_);
}

CGRect UIButton::titleRectForContentRect(const CGRect& contentRect) const {
  CGSize image = imageSizeIn(contentRect);
  CGSize title = titleSize();
  double width = std::max(0.0, std::min(title.width, contentRect.size.width - image.width));
  double total = image.width + width;
  double x = contentRect.origin.x + (contentRect.size.width - total) / 2 + image.width;
  double height = std::min(title.height, contentRect.size.height);
  double y = contentRect.origin.y + (contentRect.size.height - height) / 2;
  return UIEdgeInsetsInsetRect(CGRectMake(x, y, width, height), titleEdgeInsets_);
}

CGSize UIButton::sizeThatFits(const CGSize& /*size*/) const {
  auto image = currentImage();
  CGSize imageSize = image ? image->size() : CGSizeZero;
  CGSize title = titleSize();
  return {imageSize.width + title.width + contentEdgeInsets_.left + contentEdgeInsets_.right,
          std::max(imageSize.height, title.height) + contentEdgeInsets_.top +
              contentEdgeInsets_.bottom};
}

void UIButton::dumpFields(kg::ui::DumpFields& fields) const {
  UIControl::dumpFields(fields);
  fields.add("buttonType", buttonType_);
  fields.add("title", currentTitle());
  fields.add("image", currentImage().get());
  fields.add("backgroundImage", currentBackgroundImage().get());
}

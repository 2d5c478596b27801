/*
 * Keeps a button's titles, colours and pictures per control state, works out their sizes and
 * places, and draws the result. Setters write into maps keyed by state, and lookup() picks the
 * entry for a state with fallbacks, which both measuring and drawing depend on. drawRect() paints
 * in layers: the face for the button type, the background picture, then either the image or the
 * title.
 */
#include <KGUIKit/DrawingContext.h>
#include <KGUIKit/Dump.h>
#include <UIKit/UIButton.h>

#include <algorithm>
#include <cmath>

#include "ImagePlacement.h"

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

// Made on first use and then kept, even from const methods, so later calls return the same label
// and any changes a caller made to it.
const std::shared_ptr<UILabel>& UIButton::titleLabel() const {
  if (titleLabel_) return titleLabel_;
  titleLabel_ = kg::plainInit<UILabel>();
  titleLabel_->setBackgroundColor(UIColor::clearColor());
  // Fonts do not change once made.
  static const auto titleFont = UIFont::boldSystemFontOfSize(15);
  titleLabel_->setFont(titleFont);
  titleLabel_->setTextAlignment(UITextAlignmentCenter);
  return titleLabel_;
}

template <class V>
V UIButton::lookup(const std::map<UIControlState, V>& values, UIControlState state) {
  // An exact match for the combined state wins. Next come the single flags within it, in the order
  // disabled, highlighted, selected, then the normal entry, then an empty value. For disabled and
  // selected together, with entries for selected and normal, the selected one is returned.
  if (auto it = values.find(state); it != values.end()) return it->second;
  for (UIControlState flag :
       {UIControlStateDisabled, UIControlStateHighlighted, UIControlStateSelected}) {
    // A flag equal to the whole state was already tried above.
    if (!(state & flag) || flag == state) continue;
    if (auto it = values.find(flag); it != values.end()) return it->second;
  }
  if (auto it = values.find(UIControlStateNormal); it != values.end()) return it->second;
  return V{};
}

void UIButton::setTitle(std::string title, UIControlState state) {
  // An empty title removes the entry instead of storing a blank, so that state falls back through
  // lookup() again.
  if (title.empty()) {
    titles_.erase(state);
  } else {
    titles_[state] = std::move(title);
  }
  // Shows the title for the button's current state, which may differ from the one just set.
  titleLabel()->setText(currentTitle());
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
  double size = titleLabel()->font()->pointSize();
  // Four bytes at size 15 measure 0.55 * 15 * 4 = 33 wide and 18 high. The count is in bytes, so
  // multibyte text measures wider.
  return {0.55 * size * static_cast<double>(title.size()), 1.2 * size};
}

CGSize UIButton::imageSizeIn(const CGRect& contentRect) const {
  auto image = currentImage();
  if (!image) return CGSizeZero;
  CGSize size = image->size();
  // Insets can make the content rect negative, so its sides are raised to zero before they limit
  // the image.
  return {std::min(size.width, std::max(0.0, contentRect.size.width)),
          std::min(size.height, std::max(0.0, contentRect.size.height))};
}

CGRect UIButton::imageRectForContentRect(const CGRect& contentRect) const {
  CGSize image = imageSizeIn(contentRect);
  CGSize title = titleSize();
  // Image and title are centred as one group. In a content width of 100, an image of 20 and a
  // title of 33 total 53, so the image starts at 23.5 and titleRectForContentRect() starts the
  // title at 43.5.
  double total = std::min(contentRect.size.width, image.width + title.width);
  double x = contentRect.origin.x + (contentRect.size.width - total) / 2;
  double y = contentRect.origin.y + (contentRect.size.height - image.height) / 2;
  return UIEdgeInsetsInsetRect(CGRectMake(x, y, image.width, image.height), imageEdgeInsets_);
}

CGRect UIButton::titleRectForContentRect(const CGRect& contentRect) const {
  CGSize image = imageSizeIn(contentRect);
  CGSize title = titleSize();
  // The image takes its width first and the title gets what is left, down to zero.
  double width = std::max(0.0, std::min(title.width, contentRect.size.width - image.width));
  double total = image.width + width;
  double x = contentRect.origin.x + (contentRect.size.width - total) / 2 + image.width;
  double height = std::min(title.height, contentRect.size.height);
  double y = contentRect.origin.y + (contentRect.size.height - height) / 2;
  return UIEdgeInsetsInsetRect(CGRectMake(x, y, width, height), titleEdgeInsets_);
}

// The offered size is ignored: this is the natural size, with the image unshrunk and only the
// content insets added.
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

// The small round buttons: a disclosure chevron, an "i" or a plus sign in a
// circle centred in the button.
void UIButton::drawRoundGlyph(kg::ui::DrawingContext& context, const CGRect& bounds) const {
  const double cx = CGRectGetMidX(bounds), cy = CGRectGetMidY(bounds);
  // Capped at 22 points across, so a larger button still gets a radius of 10. The 1 taken off
  // leaves room for the ring's outline, and a side of 2 or less draws nothing.
  const double r = std::min({bounds.size.width, bounds.size.height, 22.0}) / 2 - 1;
  if (r <= 0) return;
  const bool light = buttonType_ == UIButtonTypeInfoLight;
  const kg::ui::RGBA disc = buttonType_ == UIButtonTypeInfoDark ? kg::ui::RGBA{0.3, 0.3, 0.32, 1}
                            : light                             ? kg::ui::RGBA{1, 1, 1, 1}
                                                                : kg::ui::RGBA{0.14, 0.45, 0.9, 1};
  const kg::ui::RGBA mark = light ? kg::ui::RGBA{0.3, 0.3, 0.32, 1} : kg::ui::RGBA{1, 1, 1, 1};
  UIBezierPath circle;
  circle.addArcWithCenter({cx, cy}, r, 0, 2 * M_PI, true);
  context.setFillColor(disc);
  context.fillPath(circle);
  context.setStrokeColor(kg::ui::RGBA{1, 1, 1, 1});
  context.setLineWidth(1.5);
  context.strokePath(circle);
  context.setFillColor(mark);
  context.setStrokeColor(mark);
  context.setLineWidth(r * 0.28);
  context.setLineCap(kCGLineCapRound);
  context.setLineJoin(kCGLineJoinRound);
  UIBezierPath glyph;
  if (buttonType_ == UIButtonTypeDetailDisclosure) {
    glyph.moveToPoint({cx - r * 0.2, cy - r * 0.45});
    glyph.addLineToPoint({cx + r * 0.25, cy});
    glyph.addLineToPoint({cx - r * 0.2, cy + r * 0.45});
  } else if (buttonType_ == UIButtonTypeContactAdd) {
    glyph.moveToPoint({cx - r * 0.5, cy});
    glyph.addLineToPoint({cx + r * 0.5, cy});
    // A second move starts a separate stroke, so the two bars of the plus are not joined by a
    // line.
    glyph.moveToPoint({cx, cy - r * 0.5});
    glyph.addLineToPoint({cx, cy + r * 0.5});
  } else {
    // The info types draw an "i": a filled dot above a stroked stem.
    UIBezierPath dot;
    dot.addArcWithCenter({cx, cy - r * 0.48}, r * 0.14, 0, 2 * M_PI, true);
    context.fillPath(dot);
    glyph.moveToPoint({cx, cy - r * 0.1});
    glyph.addLineToPoint({cx, cy + r * 0.5});
  }
  context.strokePath(glyph);
}

void UIButton::drawRect(kg::ui::DrawingContext& context, const CGRect& rect) {
  // Relies on the round types being consecutive in the enum, from detail disclosure to contact
  // add.
  if (buttonType_ >= UIButtonTypeDetailDisclosure && buttonType_ <= UIButtonTypeContactAdd) {
    drawRoundGlyph(context, rect);
  }
  if (buttonType_ == UIButtonTypeRoundedRect) {
    // The half point inset puts the 1 wide outline fully inside the rect.
    const auto face = UIBezierPath::bezierPathWithRoundedRect(
        CGRectMake(rect.origin.x + 0.5, rect.origin.y + 0.5, rect.size.width - 1,
                   rect.size.height - 1),
        9);
    context.setFillColor(kg::ui::RGBA{1, 1, 1, 1});
    context.fillPath(face);
    context.setStrokeColor(kg::ui::RGBA{0.55, 0.58, 0.63, 1});
    context.setLineWidth(1);
    context.strokePath(face);
  }
  // A disabled button without pictures of its own shows its normal ones dimmed.
  const bool dim =
      !isEnabled() && imageForState(UIControlStateDisabled) == imageForState(UIControlStateNormal);
  const double alpha = dim ? 0.45 : 1;
  if (auto background = currentBackgroundImage()) {
    context.drawImage(*background, backgroundRectForBounds(rect), alpha);
  }
  const CGRect content = contentRectForBounds(rect);
  if (auto image = currentImage()) {
    // The picture, shrunk to fit and never enlarged, centred in the content.
    const CGRect area = UIEdgeInsetsInsetRect(content, imageEdgeInsets_);
    CGSize size = image->size();
    // Only an image too big for the area is scaled, keeping its proportions; a smaller one keeps
    // its own size.
    if (size.width > area.size.width || size.height > area.size.height) {
      size = kg::ui::placeImage(size, area, UIViewContentModeScaleAspectFit).size;
    }
    const CGRect centred{{area.origin.x + (area.size.width - size.width) / 2,
                          area.origin.y + (area.size.height - size.height) / 2},
                         size};
    // A resizable image is stretched over the whole area instead of being centred.
    context.drawImage(*image, image->isResizable() ? area : centred, alpha);
    // Ends here, so a button with an image draws no title.
    return;
  }
  const std::string title = currentTitle();
  if (title.empty()) return;
  // Font and other text settings come from the label, but colour, alignment and line count are set
  // below, so changes to those on the label do not show.
  kg::ui::TextStyle style = titleLabel()->textStyle();
  if (auto color = currentTitleColor()) {
    style.color = kg::ui::rgbaOf(*color);
  } else {
    style.color = buttonType_ == UIButtonTypeRoundedRect ? kg::ui::RGBA{0.2, 0.31, 0.52, 1}
                                                         : kg::ui::RGBA{1, 1, 1, 1};
  }
  // Multiplies the alpha, so a colour that is already translucent gets fainter still.
  if (dim) style.color.a *= 0.45;
  style.alignment = UITextAlignmentCenter;
  style.numberOfLines = 1;
  context.drawText(title, style, UIEdgeInsetsInsetRect(content, titleEdgeInsets_));
}

std::string UIButton::accessibilityLabel() const {
  std::string own = UIView::accessibilityLabel();
  // A label set on the view wins; otherwise the current title serves.
  return own.empty() ? currentTitle() : own;
}

std::optional<kg::ui::TextLine> UIButton::dumpText() const {
  std::string text = "button";
  if (!currentTitle().empty()) text += " " + kg::ui::quotedText(currentTitle());
  // The label is written only when it differs from the title, which is already in the line.
  if (accessibilityLabel() != currentTitle()) {
    text += " label " + kg::ui::quotedText(accessibilityLabel());
  }
  if (auto image = currentImage()) text += " image " + image->filePath();
  if (!isEnabled()) text += " (disabled)";
  return kg::ui::TextLine{text};
}

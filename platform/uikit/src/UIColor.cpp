/*
 * Keeps a colour as four components between 0 and 1 plus an optional pattern image, and hands it
 * to a drawing context as the fill or stroke colour. The class factories make an object and pass
 * it to an init method. White and RGB colours all end in initWithRed, where the components are
 * limited, while the copy with a new alpha applies the same limit itself. Equality looks at the
 * stored values, so separately made colours can be equal.
 */
#include <KGUIKit/DrawingContext.h>
#include <UIKit/UIColor.h>

#include <algorithm>

namespace {
double unit(double value) {
  return std::clamp(value, 0.0, 1.0);
}
}  // namespace

std::shared_ptr<UIColor> UIColor::colorWithRed(double red, double green, double blue,
                                               double alpha) {
  auto color = std::make_shared<UIColor>();
  color->initWithRed(red, green, blue, alpha);
  return color;
}

std::shared_ptr<UIColor> UIColor::colorWithWhite(double white, double alpha) {
  return colorWithRed(white, white, white, alpha);
}

std::shared_ptr<UIColor> UIColor::colorWithPatternImage(std::shared_ptr<UIImage> image) {
  auto color = std::make_shared<UIColor>();
  color->initWithPatternImage(std::move(image));
  return color;
}

// Nothing changes a colour once made, so the named ones are made once.
std::shared_ptr<UIColor> UIColor::clearColor() {
  // Every caller gets this same object, so a variant has to come from a copy such as
  // colorWithAlphaComponent makes.
  static const auto color = colorWithWhite(0, 0);
  return color;
}
std::shared_ptr<UIColor> UIColor::whiteColor() {
  static const auto color = colorWithWhite(1, 1);
  return color;
}
std::shared_ptr<UIColor> UIColor::blackColor() {
  static const auto color = colorWithWhite(0, 1);
  return color;
}
std::shared_ptr<UIColor> UIColor::grayColor() {
  static const auto color = colorWithWhite(0.5, 1);
  return color;
}
std::shared_ptr<UIColor> UIColor::lightGrayColor() {
  static const auto color = colorWithWhite(2.0 / 3.0, 1);
  return color;
}
std::shared_ptr<UIColor> UIColor::darkGrayColor() {
  static const auto color = colorWithWhite(1.0 / 3.0, 1);
  return color;
}
std::shared_ptr<UIColor> UIColor::redColor() {
  static const auto color = colorWithRed(1, 0, 0, 1);
  return color;
}
std::shared_ptr<UIColor> UIColor::greenColor() {
  static const auto color = colorWithRed(0, 1, 0, 1);
  return color;
}
std::shared_ptr<UIColor> UIColor::blueColor() {
  static const auto color = colorWithRed(0, 0, 1, 1);
  return color;
}
std::shared_ptr<UIColor> UIColor::groupTableViewBackgroundColor() {
  // The ".0" keeps the division in floating point: 204.0 / 255 is 0.8, where 204 / 255 would be 0.
  static const auto color = colorWithRed(197.0 / 255, 204.0 / 255, 212.0 / 255, 1);
  return color;
}

bool UIColor::initWithRed(double red, double green, double blue, double alpha) {
  red_ = unit(red);
  green_ = unit(green);
  blue_ = unit(blue);
  alpha_ = unit(alpha);
  // An object that held a pattern becomes a plain colour again.
  pattern_.reset();
  return true;
}

bool UIColor::initWithWhite(double white, double alpha) {
  return initWithRed(white, white, white, alpha);
}

bool UIColor::initWithPatternImage(std::shared_ptr<UIImage> image) {
  // Has to come before the assignment, because initWithRed clears pattern_. The components stay
  // opaque black beneath the pattern.
  initWithRed(0, 0, 0, 1);
  pattern_ = std::move(image);
  return true;
}

std::shared_ptr<UIColor> UIColor::colorWithAlphaComponent(double alpha) const {
  // Works on a copy, which keeps the components and the pattern and leaves a shared named colour
  // as it was.
  auto color = std::make_shared<UIColor>(*this);
  color->alpha_ = unit(alpha);
  return color;
}

bool UIColor::isEqual(const UIColor& other) const {
  // Components are compared exactly, after limiting, so a red of 1.5 equals a red of 1. Patterns
  // compare by pointer: two image objects with the same pixels differ.
  return red_ == other.red_ && green_ == other.green_ && blue_ == other.blue_ &&
         alpha_ == other.alpha_ && pattern_ == other.pattern_;
}

void UIColor::setFill(kg::ui::DrawingContext& context) const {
  context.setFillColor(*this);
}
void UIColor::setStroke(kg::ui::DrawingContext& context) const {
  context.setStrokeColor(*this);
}

bool operator==(const UIColor& a, const UIColor& b) {
  return a.isEqual(b);
}

#pragma once
// Colours: red, green, blue and alpha components from 0 to 1, or a pattern
// that repeats an image.
#include <Foundation/NSObject.h>

#include <memory>

class UIImage;
namespace kg::ui {
class DrawingContext;
}

class UIColor : public NSObject {
 public:
  static std::shared_ptr<UIColor> colorWithRed(double red, double green, double blue, double alpha);
  static std::shared_ptr<UIColor> colorWithWhite(double white, double alpha);
  // A colour that tiles `image` from the top-left corner of what it fills.
  static std::shared_ptr<UIColor> colorWithPatternImage(std::shared_ptr<UIImage> image);

  static std::shared_ptr<UIColor> clearColor();      // 0, 0, 0, 0
  static std::shared_ptr<UIColor> whiteColor();      // 1, 1, 1, 1
  static std::shared_ptr<UIColor> blackColor();      // 0, 0, 0, 1
  static std::shared_ptr<UIColor> grayColor();       // white 0.5
  static std::shared_ptr<UIColor> lightGrayColor();  // white 2/3
  static std::shared_ptr<UIColor> darkGrayColor();   // white 1/3
  static std::shared_ptr<UIColor> redColor();
  static std::shared_ptr<UIColor> greenColor();
  static std::shared_ptr<UIColor> blueColor();
  // The grouped table's background, drawn as a plain blue-grey.
  static std::shared_ptr<UIColor> groupTableViewBackgroundColor();

  bool initWithRed(double red, double green, double blue, double alpha);
  bool initWithWhite(double white, double alpha);
  bool initWithPatternImage(std::shared_ptr<UIImage> image);

  std::shared_ptr<UIColor> colorWithAlphaComponent(double alpha) const;

  // For a pattern colour the components are 0, 0, 0 and its alpha 1.
  double red() const { return red_; }
  double green() const { return green_; }
  double blue() const { return blue_; }
  double alpha() const { return alpha_; }
  // Nothing for a plain colour.
  const std::shared_ptr<UIImage>& patternImage() const { return pattern_; }

  // The same components, or the same pattern image object.
  bool isEqual(const UIColor& other) const;

  // Makes this the fill or stroke colour of `context`.
  void setFill(kg::ui::DrawingContext& context) const;
  void setStroke(kg::ui::DrawingContext& context) const;

 private:
  double red_ = 0, green_ = 0, blue_ = 0, alpha_ = 0;
  std::shared_ptr<UIImage> pattern_;
};

bool operator==(const UIColor& a, const UIColor& b);

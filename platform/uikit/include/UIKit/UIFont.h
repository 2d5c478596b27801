#pragma once
// Fonts by name and size. The system font is "Helvetica", its bold form
// "Helvetica-Bold"; the renderer maps the names onto the fonts it has.
#include <Foundation/NSObject.h>

#include <memory>
#include <string>

class UIFont : public NSObject {
 public:
  static std::shared_ptr<UIFont> systemFontOfSize(double size);
  static std::shared_ptr<UIFont> boldSystemFontOfSize(double size);
  static std::shared_ptr<UIFont> fontWithName(std::string name, double size);
  // The phone's standard sizes: 14, 17 and 18 points.
  static double systemFontSize() { return 14; }
  static double labelFontSize() { return 17; }
  static double buttonFontSize() { return 18; }

  std::shared_ptr<UIFont> fontWithSize(double size) const;

  const std::string& fontName() const { return name_; }
  // The name up to its first '-': "Helvetica" for "Helvetica-Bold".
  std::string familyName() const;
  double pointSize() const { return size_; }
  // Whether the name ends in "-Bold".
  bool isBold() const;

 private:
  std::string name_ = "Helvetica";
  double size_ = 17;
};

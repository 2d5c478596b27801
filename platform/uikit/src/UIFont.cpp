#include <UIKit/UIFont.h>

std::shared_ptr<UIFont> UIFont::systemFontOfSize(double size) {
  return fontWithName("Helvetica", size);
}

std::shared_ptr<UIFont> UIFont::boldSystemFontOfSize(double size) {
  return fontWithName("Helvetica-Bold", size);
}

std::shared_ptr<UIFont> UIFont::fontWithName(std::string name, double size) {
  auto font = std::make_shared<UIFont>();
  font->name_ = std::move(name);
  font->size_ = size;
  return font;
}

std::shared_ptr<UIFont> UIFont::fontWithSize(double size) const {
  return fontWithName(name_, size);
}

std::string UIFont::familyName() const {
  return name_.substr(0, name_.find('-'));
}

bool UIFont::isBold() const {
  static constexpr std::string_view kBold = "-Bold";
  return name_.size() >= kBold.size() &&
         name_.compare(name_.size() - kBold.size(), kBold.size(), kBold) == 0;
}

#include <UIKit/UIFont.h>

#include <array>

std::shared_ptr<UIFont> UIFont::systemFontOfSize(double size) {
  return fontWithName("Helvetica", size);
}

std::shared_ptr<UIFont> UIFont::boldSystemFontOfSize(double size) {
  return fontWithName("Helvetica-Bold", size);
}

std::shared_ptr<UIFont> UIFont::fontWithName(std::string name, double size) {
  // Fonts do not change once made, and a screen asks for the same few over
  // and over: the last ones made are handed out again.
  thread_local std::array<std::shared_ptr<UIFont>, 4> recent;
  thread_local std::size_t next = 0;
  for (const auto& font : recent) {
    if (font && font->size_ == size && font->name_ == name) return font;
  }
  auto font = std::make_shared<UIFont>();
  font->name_ = std::move(name);
  font->size_ = size;
  recent[next] = font;
  next = (next + 1) % recent.size();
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

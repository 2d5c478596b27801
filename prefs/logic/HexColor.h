#pragma once
// Six hexadecimal digits ("ffd2d2", "0x333333") to colour components.
#include <optional>
#include <string_view>

namespace kg::prefs {

struct ColorComponents {
  double red = 0, green = 0, blue = 0, alpha = 1;
  bool operator==(const ColorComponents&) const = default;
};

// Blanks and line breaks around the text are ignored and an "0x" prefix is
// dropped; anything that then is not six characters long gives nothing (the
// caller shows grey). A leading "#" is not a prefix. A pair that is not two
// hexadecimal digits counts as far as its leading digit goes ("3Z" is 3,
// "ZZ" is 0).
std::optional<ColorComponents> hexColorComponents(std::string_view text);

}  // namespace kg::prefs

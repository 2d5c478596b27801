#include "logic/HexColor.h"

#include <cctype>
#include <string>

namespace kg::prefs {

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

int pairValue(std::string_view pair) {
  int value = 0;
  for (char c : pair) {
    int digit = hexDigit(c);
    if (digit < 0) break;
    value = value * 16 + digit;
  }
  return value;
}

}  // namespace

std::optional<ColorComponents> hexColorComponents(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (upper.size() < 6) return std::nullopt;
  std::string_view digits = upper;
  if (digits.starts_with("0X")) digits.remove_prefix(2);
  if (digits.size() != 6) return std::nullopt;
  return ColorComponents{pairValue(digits.substr(0, 2)) / 255.0,
                         pairValue(digits.substr(2, 2)) / 255.0,
                         pairValue(digits.substr(4, 2)) / 255.0, 1.0};
}

}  // namespace kg::prefs

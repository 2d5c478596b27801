#pragma once
// The host's /proc files as text: read whole in one go (they are small and
// made afresh at each read), then taken apart a line and a word at a time.
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kg::sys {

// The file's text; empty when it cannot be read.
std::string readProcFile(const std::filesystem::path& path);

// Takes `text` apart: each call answers the next piece and drops it.
std::string_view nextLine(std::string_view& text);
// Words are separated by spaces and tabs.
std::string_view nextWord(std::string_view& line);

// A whole word as a number (hexadecimal with base 16); nothing for a word
// that is not one.
template <class Number>
std::optional<Number> numberOf(std::string_view word, int base = 10) {
  Number value{};
  const char* end = word.data() + word.size();
  auto [stop, error] = [&] {
    if constexpr (std::is_floating_point_v<Number>) {
      return std::from_chars(word.data(), end, value);
    } else {
      return std::from_chars(word.data(), end, value, base);
    }
  }();
  if (word.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

}  // namespace kg::sys

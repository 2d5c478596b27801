#pragma once
// UTF-8 and UTF-16, strict where a format demands it (property lists) and
// mending where text is only shown (string tables, JSON, logs).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kg::unicode {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

constexpr bool isHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool isLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
constexpr bool isSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }
// The code point of a high and a low surrogate.
constexpr char32_t combineSurrogates(char32_t high, char32_t low) {
  return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}

// Decodes the sequence at `at` and moves past it; nothing (and `at` kept) when
// it is ill-formed: overlong, a surrogate, above U+10FFFF or cut short.
std::optional<char32_t> decodeUtf8(std::string_view text, std::size_t& at);
bool isValidUtf8(std::string_view text);
// `text` with every ill-formed sequence replaced by U+FFFD.
std::string repairUtf8(std::string_view text);
// A surrogate or a value above U+10FFFF appends U+FFFD.
void appendUtf8(std::string& out, char32_t codePoint);

// UTF-16 code units of UTF-8, ill-formed sequences as U+FFFD.
std::vector<char16_t> utf8ToUtf16(std::string_view text);
// Nothing when a surrogate is unpaired.
std::optional<std::string> utf16ToUtf8(std::span<const char16_t> units);
// Unpaired surrogates become U+FFFD.
std::string utf16ToUtf8Mending(std::span<const char16_t> units);

}  // namespace kg::unicode

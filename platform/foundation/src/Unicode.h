#pragma once
// Strict UTF-8 and UTF-16 helpers for the property-list codecs.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plist::detail {

// True when `text` is well-formed UTF-8: no overlong forms, no surrogates,
// nothing above U+10FFFF.
bool isValidUtf8(std::string_view text);
// `text` with every ill-formed sequence replaced by U+FFFD.
std::string repairUtf8(std::string_view text);
void appendUtf8(std::string& out, char32_t codePoint);
// UTF-16 code units of well-formed UTF-8.
std::vector<char16_t> utf8ToUtf16(std::string_view text);
// Nothing for a lone surrogate.
std::optional<std::string> utf16ToUtf8(const std::vector<char16_t>& units);

}  // namespace plist::detail

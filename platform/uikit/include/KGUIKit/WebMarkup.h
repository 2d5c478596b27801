#pragma once
// A page's markup made safe to hand to the layout engine: ill-formed UTF-8
// mended, the bytes, the elements and their nesting bounded. Elements nested
// deeper than kMaxWebNesting are kept but attached to the deepest allowed
// one, as browsers' parsers do; start tags beyond kMaxWebElements are
// dropped and their text kept.
#include <cstddef>
#include <string>
#include <string_view>

namespace kg::ui {

inline constexpr std::size_t kMaxWebMarkup = 1u << 20;
inline constexpr std::size_t kMaxWebNesting = 512;
inline constexpr std::size_t kMaxWebElements = 20000;

std::string boundedMarkup(std::string_view html);
// Plain text shown as a page: escaped and preformatted.
std::string markupFromText(std::string_view text);
// The character set a page names in a <meta> of its first 1024 bytes
// (charset= in either form), lower-cased; empty when it names none.
std::string declaredCharset(std::string_view html);
// Latin-1 bytes as UTF-8 (for pages that say they are ISO-8859-1).
std::string utf8FromLatin1(std::string_view bytes);

}  // namespace kg::ui

#include <vector>

namespace kg::ui {
// The addresses of the style sheets that bounded markup links or imports
// from its <style> elements, resolved against its <base> or `pageAddress`, at
// most kMaxWebStyleSheets of them.
inline constexpr std::size_t kMaxWebStyleSheets = 16;
std::vector<std::string> linkedStyleSheets(const std::string& markup,
                                           const std::string& pageAddress);
// The sheets a style sheet at `address` imports (@import), resolved.
std::vector<std::string> importedStyleSheets(const std::string& css, const std::string& address);
// `href` resolved against `base`.
std::string resolvedAddress(const std::string& base, const std::string& href);
}  // namespace kg::ui

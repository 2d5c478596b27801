// A strict reader for XML property lists as this system and its peers write
// them: UTF-8, an XML declaration, comments, a DOCTYPE without an internal
// subset, elements with attributes, the five predefined entities and
// character references. It answers nothing for anything else, and for
// anything wrong, and leaves the document to expat, so it only ever accepts
// what expat accepts, with the same value, at a fraction of the cost.
#include <KGCore/Unicode.h>
#include <KGPropertyList/Codec.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "PlistBuilder.h"

namespace plist::detail {

namespace {

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isNameStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
}

bool isNameChar(char c) {
  return isNameStart(c) || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

// Code points XML 1.0 allows in a document.
bool isXmlChar(char32_t cp) {
  if (cp < 0x20) return cp == '\t' || cp == '\n' || cp == '\r';
  return (cp <= 0xD7FF) || (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
}

// Bytes that end a run of plain text: markup, references, line ends to
// normalise, a possible "]]>", control characters and the start of UTF-8
// sequences to check.
constexpr auto kTextStops = [] {
  std::array<bool, 256> stops{};
  for (int c = 0; c < 0x20; ++c) stops[c] = c != '\t' && c != '\n';
  for (int c = 0x80; c < 0x100; ++c) stops[c] = true;
  stops['<'] = stops['&'] = stops[']'] = true;
  return stops;
}();

class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  std::optional<Value> scan() {
    if (text_.starts_with("\xEF\xBB\xBF")) at_ = 3;
    if (rest().starts_with("<?xml") && at_ + 5 < text_.size() &&
        (isSpace(text_[at_ + 5]) || text_[at_ + 5] == '?')) {
      if (!xmlDeclaration()) return std::nullopt;
    }
    bool sawDoctype = false;
    bool sawRoot = false;
    for (;;) {
      skipSpace();
      if (at_ == text_.size()) break;
      if (rest().starts_with("<!--")) {
        if (!comment()) return std::nullopt;
      } else if (rest().starts_with("<!DOCTYPE")) {
        if (sawDoctype || sawRoot || !doctype()) return std::nullopt;
        sawDoctype = true;
      } else if (rest().starts_with("<") && !rest().starts_with("<!") &&
                 !rest().starts_with("<?") && !rest().starts_with("</")) {
        if (sawRoot || !elements()) return std::nullopt;
        sawRoot = true;
      } else {
        return std::nullopt;
      }
    }
    if (!sawRoot) return std::nullopt;
    return builder_.finish();
  }

 private:
  std::string_view rest() const { return text_.substr(at_); }

  bool skip(std::string_view literal) {
    if (!rest().starts_with(literal)) return false;
    at_ += literal.size();
    return true;
  }

  // True when at least one space was skipped.
  bool skipSpace() {
    std::size_t start = at_;
    while (at_ < text_.size() && isSpace(text_[at_])) ++at_;
    return at_ > start;
  }

  std::string_view name() {
    std::size_t start = at_;
    if (at_ >= text_.size() || !isNameStart(text_[at_])) return {};
    while (at_ < text_.size() && isNameChar(text_[at_])) ++at_;
    return text_.substr(start, at_ - start);
  }

  // One character of the document that is not markup: valid UTF-8 and
  // allowed by XML. Advances past it.
  bool character() {
    const auto lead = static_cast<unsigned char>(text_[at_]);
    if (lead < 0x80) {
      if (!isXmlChar(lead)) return false;
      ++at_;
      return true;
    }
    auto cp = kg::unicode::decodeUtf8(text_, at_);
    return cp && isXmlChar(*cp);
  }

  // A quoted literal; `allowed` says which characters it may hold besides
  // the other quote.
  template <class Allowed>
  std::optional<std::string_view> quoted(const Allowed& allowed) {
    if (at_ >= text_.size() || (text_[at_] != '"' && text_[at_] != '\'')) return std::nullopt;
    const char quote = text_[at_++];
    const std::size_t start = at_;
    while (at_ < text_.size() && text_[at_] != quote) {
      if (!allowed(text_[at_]) || !character()) return std::nullopt;
    }
    if (at_ >= text_.size()) return std::nullopt;
    return text_.substr(start, at_++ - start);
  }

  // name S? = S? "value", the value free of markup and references.
  std::optional<std::string_view> attribute(std::string_view* value = nullptr) {
    std::string_view attributeName = name();
    if (attributeName.empty()) return std::nullopt;
    skipSpace();
    if (!skip("=")) return std::nullopt;
    skipSpace();
    auto literal = quoted([](char c) { return c != '<' && c != '&'; });
    if (!literal) return std::nullopt;
    if (value) *value = *literal;
    return attributeName;
  }

  bool xmlDeclaration() {
    at_ += 5;
    std::string_view value;
    if (!skipSpace() || attribute(&value) != "version" || value != "1.0") return false;
    bool spaced = skipSpace();
    if (spaced && rest().starts_with("encoding")) {
      if (attribute(&value) != "encoding" || (value != "UTF-8" && value != "utf-8")) return false;
      spaced = skipSpace();
    }
    if (spaced && rest().starts_with("standalone")) {
      if (attribute(&value) != "standalone" || (value != "yes" && value != "no")) return false;
      skipSpace();
    }
    return skip("?>");
  }

  // "<!--" text without "--" "-->".
  bool comment() {
    at_ += 4;
    while (at_ < text_.size()) {
      if (rest().starts_with("--")) return skip("-->");
      if (!character()) return false;
    }
    return false;
  }

  // "<!DOCTYPE" name, an external identifier, no internal subset.
  bool doctype() {
    at_ += 9;
    if (!skipSpace() || name().empty()) return false;
    bool spaced = skipSpace();
    auto anything = [](char) { return true; };
    if (spaced && skip("PUBLIC")) {
      auto isPubidChar = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == ' ' || c == '\r' || c == '\n' ||
               std::string_view("-'()+,./:=?;!*#@$_%").find(c) != std::string_view::npos;
      };
      if (!skipSpace() || !quoted(isPubidChar) || !skipSpace() || !quoted(anything)) return false;
      skipSpace();
    } else if (spaced && skip("SYSTEM")) {
      if (!skipSpace() || !quoted(anything)) return false;
      skipSpace();
    }
    return skip(">");
  }

  // The root element and everything in it, without recursion.
  bool elements() {
    while (at_ < text_.size()) {
      const char c = text_[at_];
      bool ok;
      if (c == '<') {
        ok = markup();
        if (ok && open_.empty()) return true;
      } else if (c == '&') {
        ok = reference();
      } else {
        ok = text();
      }
      if (!ok || builder_.failed()) return false;
    }
    return false;
  }

  bool markup() {
    if (rest().starts_with("</")) return endTag();
    if (rest().starts_with("<!--")) return comment();
    if (rest().starts_with("<!") || rest().starts_with("<?")) return false;
    return startTag();
  }

  bool startTag() {
    ++at_;
    const std::string_view elementName = name();
    if (elementName.empty()) return false;
    std::vector<std::string_view>& seen = attributeNames_;
    seen.clear();
    for (;;) {
      const bool spaced = skipSpace();
      if (skip(">")) {
        builder_.start(elementName);
        open_.push_back(elementName);
        return true;
      }
      if (skip("/>")) {
        builder_.start(elementName);
        builder_.end(elementName);
        return true;
      }
      if (!spaced) return false;
      auto attributeName = attribute();
      if (!attributeName) return false;
      for (auto earlier : seen) {
        if (earlier == *attributeName) return false;
      }
      seen.push_back(*attributeName);
    }
  }

  bool endTag() {
    at_ += 2;
    const std::string_view elementName = name();
    skipSpace();
    if (elementName.empty() || !skip(">") || open_.empty() || open_.back() != elementName) {
      return false;
    }
    open_.pop_back();
    builder_.end(elementName);
    return true;
  }

  // "&lt;" and the other four, "&#N;" and "&#xH;".
  bool reference() {
    static constexpr std::pair<std::string_view, std::string_view> kEntities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}, {"&quot;", "\""}, {"&apos;", "'"}};
    for (const auto& [entity, replacement] : kEntities) {
      if (skip(entity)) {
        builder_.characters(replacement);
        return true;
      }
    }
    if (!skip("&#")) return false;
    const bool hex = skip("x");
    char32_t cp = 0;
    std::size_t digits = 0;
    for (; at_ < text_.size() && text_[at_] != ';'; ++at_, ++digits) {
      const char d = text_[at_];
      int value = d >= '0' && d <= '9'          ? d - '0'
                  : hex && d >= 'a' && d <= 'f' ? d - 'a' + 10
                  : hex && d >= 'A' && d <= 'F' ? d - 'A' + 10
                                                : -1;
      if (value < 0 || cp > 0x10FFFF) return false;
      cp = cp * (hex ? 16 : 10) + static_cast<char32_t>(value);
    }
    if (digits == 0 || !skip(";") || !isXmlChar(cp)) return false;
    std::string encoded;
    kg::unicode::appendUtf8(encoded, cp);
    builder_.characters(encoded);
    return true;
  }

  // Plain text up to the next markup or reference, with its line ends
  // normalised to "\n" as XML reads them.
  bool text() {
    std::size_t start = at_;
    while (at_ < text_.size()) {
      const auto byte = static_cast<unsigned char>(text_[at_]);
      if (!kTextStops[byte]) {
        ++at_;
        continue;
      }
      if (byte == '<' || byte == '&') break;
      if (byte == ']') {
        if (rest().starts_with("]]>")) return false;
        ++at_;
      } else if (byte == '\r') {
        builder_.characters(text_.substr(start, at_ - start));
        builder_.characters("\n");
        at_ += rest().starts_with("\r\n") ? 2 : 1;
        start = at_;
      } else if (!character()) {
        return false;
      }
    }
    builder_.characters(text_.substr(start, at_ - start));
    return true;
  }

  std::string_view text_;
  std::size_t at_ = 0;
  PlistBuilder builder_;
  std::vector<std::string_view> open_;
  std::vector<std::string_view> attributeNames_;
};

}  // namespace

std::optional<Value> scanXml(std::span<const std::uint8_t> bytes) {
  return Scanner(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))
      .scan();
}

}  // namespace plist::detail

#include <KGCore/Unicode.h>

namespace kg::unicode {

std::optional<char32_t> decodeUtf8(std::string_view text, std::size_t& at) {
  if (at >= text.size()) return std::nullopt;
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char lead = byte(at);
  if (lead < 0x80) {
    ++at;
    return lead;
  }
  std::size_t length;
  char32_t cp;
  char32_t minimum;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, cp = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, cp = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, cp = lead & 0x07, minimum = 0x10000;
  } else {
    return std::nullopt;
  }
  if (text.size() - at < length) return std::nullopt;
  for (std::size_t k = 1; k < length; ++k) {
    unsigned char next = byte(at + k);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (next & 0x3F);
  }
  if (cp < minimum || cp > 0x10FFFF || isSurrogate(cp)) return std::nullopt;
  at += length;
  return cp;
}

bool isValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
    } else if (!decodeUtf8(text, i)) {
      return false;
    }
  }
  return true;
}

std::string repairUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t start = i;
    if (decodeUtf8(text, i)) {
      out.append(text.substr(start, i - start));
    } else {
      appendUtf8(out, kReplacementCharacter);
      i = start + 1;
    }
  }
  return out;
}

void appendUtf8(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || isSurrogate(cp)) cp = kReplacementCharacter;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::vector<char16_t> utf8ToUtf16(std::string_view text) {
  std::vector<char16_t> units;
  units.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t start = i;
    auto decoded = decodeUtf8(text, i);
    if (!decoded) i = start + 1;
    char32_t cp = decoded.value_or(kReplacementCharacter);
    if (cp >= 0x10000) {
      cp -= 0x10000;
      units.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      units.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      units.push_back(static_cast<char16_t>(cp));
    }
  }
  return units;
}

namespace {

// Decodes the units, calling `unpaired` for a lone surrogate; false when it
// asks to stop.
template <class Unpaired>
bool decodeUtf16(std::span<const char16_t> units, std::string& out, Unpaired unpaired) {
  out.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    char32_t unit = units[i];
    if (isHighSurrogate(unit) && i + 1 < units.size() && isLowSurrogate(units[i + 1])) {
      appendUtf8(out, combineSurrogates(unit, units[++i]));
    } else if (isSurrogate(unit)) {
      if (!unpaired(out)) return false;
    } else {
      appendUtf8(out, unit);
    }
  }
  return true;
}

}  // namespace

std::optional<std::string> utf16ToUtf8(std::span<const char16_t> units) {
  std::string out;
  if (!decodeUtf16(units, out, [](std::string&) { return false; })) return std::nullopt;
  return out;
}

std::string utf16ToUtf8Mending(std::span<const char16_t> units) {
  std::string out;
  decodeUtf16(units, out, [](std::string& text) {
    appendUtf8(text, kReplacementCharacter);
    return true;
  });
  return out;
}

}  // namespace kg::unicode

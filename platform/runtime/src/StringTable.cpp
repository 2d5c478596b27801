// String table files: a property list, or the ".strings" text form in UTF-8
// or UTF-16 (either byte order, with a byte-order mark).
#include <Foundation/NSBundle.h>
#include <KGCore/Unicode.h>
#include <KGDeviceFiles/DevicePath.h>
#include <KGDeviceFiles/FileIdentity.h>
#include <KGDeviceFiles/PlistFile.h>

#include <cctype>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "StringTableFile.h"

namespace {

using kg::unicode::appendUtf8;

// UTF-16 bytes of either order to UTF-8; unpaired surrogates become U+FFFD.
std::string utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  std::vector<char16_t> units;
  units.reserve(bytes.size() / 2);
  // The bound `i + 1` leaves out an odd last byte: 5 bytes give two units.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    auto hi = static_cast<unsigned char>(bytes[i]), lo = static_cast<unsigned char>(bytes[i + 1]);
    // `hi` is merely the first byte of the pair. In little-endian text the bytes 41 00 become 0x00
    // << 8 | 0x41, the letter A.
    units.push_back(static_cast<char16_t>(bigEndian ? (hi << 8 | lo) : (lo << 8 | hi)));
  }
  return kg::unicode::utf16ToUtf8Mending(units);
}

// Reads the text form in one forward pass, with `pos_` as the only state that moves. It holds a
// view, so the caller's bytes must outlive the reader.
class TextFormReader {
 public:
  explicit TextFormReader(std::string_view text) : text_(text) {}

  // A syntax error ends the reading but keeps the entries before it: `a = 1; b 2; c = 3;` gives
  // only `a`. A key that comes twice keeps its last value.
  plist::Dictionary read() {
    plist::Dictionary table;
    for (;;) {
      skipSpaceAndComments();
      if (atEnd()) break;
      auto key = token();
      if (!key) break;
      skipSpaceAndComments();
      if (peek() == ';') {  // `"key";` means the key is its own text
        ++pos_;
        table[*key] = *key;
        continue;
      }
      if (peek() != '=') break;
      ++pos_;
      skipSpaceAndComments();
      auto value = token();
      if (!value) break;
      skipSpaceAndComments();
      // Stored before the semicolon is looked for, so that a last entry without one still counts.
      table[*key] = *value;
      if (atEnd()) break;
      if (peek() != ';') break;
      ++pos_;
    }
    return table;
  }

 private:
  bool atEnd() const { return pos_ >= text_.size(); }
  // The NUL at the end matches no syntax character, so callers can compare the result without a
  // bounds check of their own.
  char peek() const { return atEnd() ? '\0' : text_[pos_]; }

  void skipSpaceAndComments() {
    while (!atEnd()) {
      if (std::isspace(static_cast<unsigned char>(peek()))) {
        ++pos_;
      } else if (text_.substr(pos_, 2) == "//") {
        auto end = text_.find('\n', pos_);
        // An unterminated comment, of either kind, swallows the rest of the text.
        pos_ = end == std::string_view::npos ? text_.size() : end + 1;
      } else if (text_.substr(pos_, 2) == "/*") {
        auto end = text_.find("*/", pos_ + 2);
        pos_ = end == std::string_view::npos ? text_.size() : end + 2;
      } else {
        return;
      }
    }
  }

  // As the slash is a bare character, `a//b` is one token; comments are recognised only between
  // tokens.
  static bool isBareChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '-' ||
           c == '$' || c == ':' || c == '/';
  }

  // An empty quoted string is a valid token; nothing is returned only for a character that starts
  // no token or a malformed quoted string.
  std::optional<std::string> token() {
    if (peek() == '"') return quoted();
    std::size_t start = pos_;
    while (!atEnd() && isBareChar(peek())) ++pos_;
    if (pos_ == start) return std::nullopt;
    return std::string(text_.substr(start, pos_ - start));
  }

  std::optional<std::uint32_t> hexDigits(int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
      if (atEnd() || !std::isxdigit(static_cast<unsigned char>(peek()))) return std::nullopt;
      char c = text_[pos_++];
      // For `00e9` the value goes 0, 0, 14, then 14 * 16 + 9 = 233.
      value = value * 16 + static_cast<std::uint32_t>(std::isdigit(static_cast<unsigned char>(c))
                                                          ? c - '0'
                                                          : std::tolower(c) - 'a' + 10);
    }
    return value;
  }

  // Called with `pos_` on the opening quote and leaves it behind the closing one.
  std::optional<std::string> quoted() {
    ++pos_;  // opening quote
    std::string out;
    // A high surrogate waits here for its other half: `\UD83D\UDE00` becomes the single character
    // U+1F600. Whatever else follows, the closing quote included, first turns the waiting half
    // into U+FFFD.
    std::uint32_t pendingHighSurrogate = 0;  // 0: none
    auto flushSurrogate = [&] {
      if (pendingHighSurrogate) appendUtf8(out, kg::unicode::kReplacementCharacter);
      pendingHighSurrogate = 0;
    };
    while (!atEnd()) {
      char c = text_[pos_++];
      if (c == '"') {
        flushSurrogate();
        return out;
      }
      if (c != '\\') {
        flushSurrogate();
        // Multi-byte UTF-8 passes through byte by byte, since none of its bytes can equal a quote
        // or a backslash.
        out += c;
        continue;
      }
      if (atEnd()) return std::nullopt;
      char e = text_[pos_++];
      if (e == 'U' || e == 'u') {
        auto unit = hexDigits(4);
        if (!unit) return std::nullopt;
        if (kg::unicode::isHighSurrogate(*unit)) {
          flushSurrogate();
          pendingHighSurrogate = *unit;
        } else if (kg::unicode::isLowSurrogate(*unit) && pendingHighSurrogate) {
          appendUtf8(out, kg::unicode::combineSurrogates(pendingHighSurrogate, *unit));
          pendingHighSurrogate = 0;
        } else {
          flushSurrogate();
          appendUtf8(out, *unit);
        }
        continue;
      }
      flushSurrogate();
      switch (e) {
        case 'n':
          out += '\n';
          break;
        case 't':
          out += '\t';
          break;
        case 'r':
          out += '\r';
          break;
        case 'a':
          out += '\a';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'v':
          out += '\v';
          break;
        default:
          // Up to three octal digits: `\101` goes 1, 8, 65 and gives A. The result is a code
          // point, not a raw byte, so `\777` gives U+01FF.
          if (e >= '0' && e <= '7') {
            std::uint32_t value = static_cast<std::uint32_t>(e - '0');
            for (int i = 0; i < 2 && peek() >= '0' && peek() <= '7'; ++i) {
              value = value * 8 + static_cast<std::uint32_t>(text_[pos_++] - '0');
            }
            appendUtf8(out, value);
          } else {
            out += e;  // \" \\ \' and any other character stand for themselves
          }
      }
    }
    return std::nullopt;  // unterminated
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

plist::Dictionary kg::parseStringTable(std::string_view bytes) {
  // Owns the text once it is converted or repaired; `bytes` then points into it, so it must live
  // until the reader is done.
  std::string converted;
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xFE) {
    converted = utf16ToUtf8(bytes.substr(2), false);
    bytes = converted;
  } else if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFE &&
             static_cast<unsigned char>(bytes[1]) == 0xFF) {
    converted = utf16ToUtf8(bytes.substr(2), true);
    bytes = converted;
  } else if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
    bytes.remove_prefix(3);
  }
  // Only the first 256 bytes decide the form, and they are looked at after the conversion, so that
  // an XML list in UTF-16 is recognised too.
  std::string_view start = bytes.substr(0, 256);
  if (start.substr(0, 8) == "bplist00" || start.find("<plist") != std::string_view::npos ||
      start.find("<?xml") != std::string_view::npos) {
    plist::Dictionary table;
    if (auto value = plist::parse(bytes); value && value->asDictionary()) {
      for (auto& [key, text] : *value->asDictionary()) {
        // Values that are not strings, such as nested dictionaries, are left out.
        if (auto* string = text.asString()) table[key] = *string;
      }
    }
    return table;
  }
  // Texts are shown: bytes that are not UTF-8 read as U+FFFD.
  if (!kg::unicode::isValidUtf8(bytes)) {
    converted = kg::unicode::repairUtf8(bytes);
    bytes = converted;
  }
  return TextFormReader(bytes).read();
}

plist::Dictionary kg::readStringTableFile(std::string_view devicePath) {
  auto bytes = kg::readFileBytes(devicePath);
  if (!bytes) return {};
  return parseStringTable(
      std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

namespace {

struct KeptTable {
  kg::FileIdentity identity;
  std::shared_ptr<const plist::Dictionary> table;
};

// Held for the lookup and the store, not while a file is read. Two threads may therefore read the
// same table at once, and the later store stays.
std::mutex keptTablesMutex;
std::map<std::string, KeptTable> keptTables;  // by root and device path
constexpr std::size_t kMaxKeptTables = 64;

}  // namespace

std::shared_ptr<const plist::Dictionary> kg::readSharedStringTableFile(
    std::string_view devicePath) {
  // The root is part of the key because the same device path under another root is another file.
  const std::string key = kg::files::root().string() + '\n' + std::string(devicePath);
  // Time and identity are both taken before the read, so a table is never filed under an identity
  // seen only after its bytes were read.
  const auto start = kg::readStartTime();
  const auto identity = kg::currentIdentity(devicePath);
  if (identity) {
    std::lock_guard lock(keptTablesMutex);
    auto kept = keptTables.find(key);
    if (kept != keptTables.end() && kept->second.identity == *identity) return kept->second.table;
  }
  auto host = kg::files::hostPath(devicePath);
  std::error_code ec;
  // Null means no regular file; one that is there but cannot be read gives an empty table instead.
  if (!host || !std::filesystem::is_regular_file(*host, ec)) return nullptr;
  auto table = std::make_shared<const plist::Dictionary>(readStringTableFile(devicePath));
  if (identity && kg::isSettled(*identity, start)) {
    std::lock_guard lock(keptTablesMutex);
    // Dropping every entry is harmless to callers, whose shared pointers keep their tables alive.
    if (keptTables.size() >= kMaxKeptTables) keptTables.clear();
    keptTables[key] = {*identity, table};
  }
  return table;
}

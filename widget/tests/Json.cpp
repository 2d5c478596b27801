/*
 * Turns JSON text into a tree of Json values by recursive descent. parseJson() hands the text to a
 * Parser, whose functions share one position that moves forward as they consume input; nested
 * values come from parseValue() calling itself. Syntax errors end in fail(), which throws with the
 * byte position reached. Tests then walk the finished tree by key and read frames as lists of
 * numbers.
 */
#include "Json.h"

#include <cctype>
#include <cstdlib>
#include <stdexcept>

namespace kg::widget::testing {

namespace {

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  Json parseDocument() {
    Json value = parseValue();
    skipSpace();
    // Without this check, input such as "1 2" would pass as the number 1.
    if (at_ != text_.size()) fail("trailing text");
    return value;
  }

 private:
  [[noreturn]] void fail(const std::string& what) const {
    throw std::runtime_error("bad JSON at " + std::to_string(at_) + ": " + what);
  }
  void skipSpace() {
    while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
  }
  // Skips white space even when `c` does not follow, but consumes `c` only on a match, so callers
  // can try one character and then another.
  bool take(char c) {
    skipSpace();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  void expect(char c) {
    if (!take(c)) fail(std::string("expected ") + c);
  }
  bool takeWord(std::string_view word) {
    // substr() stops at the end of the text, so a cut-off word such as "tru" simply fails to
    // match.
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }

  Json parseValue() {
    skipSpace();
    if (at_ >= text_.size()) fail("unexpected end");
    Json value;
    const char c = text_[at_];
    if (c == '{') {
      value.kind = Json::Kind::Object;
      ++at_;
      // The empty object is handled first because the loop requires a member. For the same reason
      // a comma before the closing bracket is an error, in arrays too: in "[1,]" the ']' is no
      // value.
      if (take('}')) return value;
      do {
        // parseString() expects the quote at the current position and skips nothing itself.
        skipSpace();
        std::string key = parseString();
        expect(':');
        // When a key occurs twice, the later value replaces the earlier one.
        value.object.insert_or_assign(std::move(key), parseValue());
      } while (take(','));
      expect('}');
    } else if (c == '[') {
      value.kind = Json::Kind::Array;
      ++at_;
      if (take(']')) return value;
      do {
        value.array.push_back(parseValue());
      } while (take(','));
      expect(']');
    } else if (c == '"') {
      value.kind = Json::Kind::String;
      value.string = parseString();
    } else if (takeWord("true")) {
      value.kind = Json::Kind::Boolean;
      value.boolean = true;
    } else if (takeWord("false")) {
      // The flag keeps its initial false; null likewise needs nothing beyond the defaults.
      value.kind = Json::Kind::Boolean;
    } else if (takeWord("null")) {
    } else {
      value.kind = Json::Kind::Number;
      // strtod() needs a terminated string, which a view does not promise, so up to 64 characters
      // are copied. For "12.5,3" it stops at the comma and the position moves on by 4.
      const std::string rest(text_.substr(at_, 64));
      char* end = nullptr;
      value.number = std::strtod(rest.c_str(), &end);
      if (end == rest.c_str()) fail("expected a value");
      at_ += static_cast<std::size_t>(end - rest.c_str());
    }
    return value;
  }

  std::string parseString() {
    if (at_ >= text_.size() || text_[at_] != '"') fail("expected a string");
    ++at_;
    std::string out;
    while (at_ < text_.size() && text_[at_] != '"') {
      char c = text_[at_++];
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at_ >= text_.size()) fail("unfinished escape");
      c = text_[at_++];
      switch (c) {
        case 'n':
          out += '\n';
          break;
        case 't':
          out += '\t';
          break;
        case 'r':
          out += '\r';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'u': {
          const unsigned code = std::stoul(std::string(text_.substr(at_, 4)), nullptr, 16);
          at_ += 4;
          if (code < 0x80) {
            out += static_cast<char>(code);
          } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
          } else {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
          }
          break;
        }
        default:
          // Quote, backslash and slash stand for themselves.
          out += c;
      }
    }
    if (at_ >= text_.size()) fail("unfinished string");
    ++at_;
    return out;
  }

  // A view and not a copy, so the text must outlive the parser.
  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace

const Json& Json::operator[](const std::string& key) const {
  // One shared null value for every miss, so the reference stays valid and lookups can be chained
  // through absent keys.
  static const Json none;
  auto it = object.find(key);
  return it == object.end() ? none : it->second;
}

std::vector<double> Json::numbers() const {
  std::vector<double> out;
  // An element that is not a number adds its default 0, so positions are kept: [1, "a", 3] gives
  // 1, 0, 3.
  for (const auto& element : array) out.push_back(element.number);
  return out;
}

Json parseJson(std::string_view text) {
  return Parser(text).parseDocument();
}

}  // namespace kg::widget::testing

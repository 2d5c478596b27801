/*
 * Parses a whole JSON text into a tree of Json values by recursive descent, then searches such a
 * tree for views. Malformed syntax throws with the offset reached, while lookups by key on a
 * parsed value fall back to a default when the member is missing or of another type. The search
 * goes down through "subviews", adding up frames to place each view in the window. Its results
 * point into the tree they came from, so the parsed Json must outlive them.
 */
#pragma once
// Reads the JSON that kgsim prints (the view tree of `kgsim dump`, the state
// of `kgsim state --json`) and finds views in the tree, with each view's place
// in window points.
#include <cctype>
#include <cstddef>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace kg::testing {

struct Json {
  using Object = std::map<std::string, Json>;
  using Array = std::vector<Json>;
  // The null alternative comes first, so a default-constructed Json is null.
  std::variant<std::nullptr_t, bool, double, std::string, Array, Object> value;

  // Null means that this value is not an object or lacks the key. A key whose value is JSON null
  // still gives a pointer, to a Json holding null.
  const Json* get(const std::string& key) const {
    auto* object = std::get_if<Object>(&value);
    if (!object) return nullptr;
    auto it = object->find(key);
    return it == object->end() ? nullptr : &it->second;
  }
  double number(const std::string& key, double otherwise = 0) const {
    auto* v = get(key);
    auto* d = v ? std::get_if<double>(&v->value) : nullptr;
    return d ? *d : otherwise;
  }
  std::string text(const std::string& key) const {
    auto* v = get(key);
    auto* s = v ? std::get_if<std::string>(&v->value) : nullptr;
    return s ? *s : std::string();
  }
  bool flag(const std::string& key) const {
    auto* v = get(key);
    auto* b = v ? std::get_if<bool>(&v->value) : nullptr;
    return b && *b;
  }
  const Array& array(const std::string& key) const {
    // Gives the returned reference something lasting to refer to when there is no such array.
    static const Array empty;
    auto* v = get(key);
    auto* a = v ? std::get_if<Array>(&v->value) : nullptr;
    return a ? *a : empty;
  }
  std::vector<std::string> texts(const std::string& key) const {
    std::vector<std::string> out;
    // Elements of other types are skipped, so an index in the result can differ from the one in
    // the JSON array.
    for (const auto& e : array(key))
      if (auto* s = std::get_if<std::string>(&e.value)) out.push_back(*s);
    return out;
  }
  // [x, y, width, height] and the like.
  std::vector<double> numbers(const std::string& key) const {
    // Skips what is not a number, so callers have to check the length or index with at().
    std::vector<double> out;
    for (const auto& e : array(key))
      if (auto* d = std::get_if<double>(&e.value)) out.push_back(*d);
    return out;
  }
};

class JsonReader {
 public:
  static Json parse(std::string_view text) {
    JsonReader reader(text);
    Json value = reader.value();
    reader.space();
    // Whitespace may follow the value; anything else, such as a second value, is an error.
    if (reader.at_ != text.size()) reader.fail("trailing text");
    return value;
  }

 private:
  explicit JsonReader(std::string_view text) : text_(text) {}
  [[noreturn]] void fail(const std::string& what) const {
    throw std::runtime_error("bad JSON at " + std::to_string(at_) + ": " + what);
  }
  // The cast matters because isspace is undefined for negative values, which a plain char above
  // 127 can be.
  void space() {
    while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
  }
  // Skips whitespace and leaves at_ on the character returned, without consuming it. At the end of
  // the text it throws, so callers can index at_ afterwards.
  char peek() {
    space();
    if (at_ >= text_.size()) fail("unexpected end");
    return text_[at_];
  }
  void expect(char c) {
    if (peek() != c) fail(std::string("expected ") + c);
    ++at_;
  }
  Json value() {
    char c = peek();
    if (c == '{') {
      ++at_;
      Json::Object object;
      // The empty object is handled apart because the loop demands a key on every turn; this also
      // makes a comma before the closing brace an error.
      if (peek() == '}') return ++at_, Json{object};
      for (;;) {
        std::string key = string();
        expect(':');
        // The value is read before the entry is assigned, and a repeated key keeps its last value.
        object[key] = value();
        if (peek() == ',') {
          ++at_;
          continue;
        }
        expect('}');
        return Json{std::move(object)};
      }
    }
    if (c == '[') {
      ++at_;
      Json::Array array;
      if (peek() == ']') return ++at_, Json{array};
      for (;;) {
        array.push_back(value());
        if (peek() == ',') {
          ++at_;
          continue;
        }
        expect(']');
        return Json{std::move(array)};
      }
    }
    if (c == '"') return Json{string()};
    for (auto [word, v] : {std::pair<std::string_view, Json>{"true", Json{true}},
                           {"false", Json{false}},
                           {"null", Json{nullptr}}}) {
      if (text_.substr(at_, word.size()) == word) {
        at_ += word.size();
        return v;
      }
    }
    // strtod needs a terminated string, which a view is not. Copying at most 40 characters avoids
    // copying the rest of the text for each number. For "-12.5," it stops at the comma and at_
    // moves on by 5.
    const std::string rest(text_.substr(at_, 40));
    char* end = nullptr;
    double d = std::strtod(rest.c_str(), &end);
    if (end == rest.c_str()) fail("expected a value");
    at_ += static_cast<std::size_t>(end - rest.c_str());
    return Json{d};
  }
  std::string string() {
    expect('"');
    std::string out;
    while (at_ < text_.size() && text_[at_] != '"') {
      char c = text_[at_++];
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at_ >= text_.size()) fail("unfinished escape");
      char e = text_[at_++];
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
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'u': {
          unsigned code = std::stoul(std::string(text_.substr(at_, 4)), nullptr, 16);
          at_ += 4;
          // Writes the code as one, two or three bytes of UTF-8. For example, 00e9 becomes C3 A9
          // and 20ac becomes E2 82 AC.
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
        // Quotes, backslashes and slashes stand for themselves after a backslash.
        default:
          out += e;
      }
    }
    // The loop also stops at the end of the text, and then this throws for the missing quote.
    expect('"');
    return out;
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

// A view of the dump with its top-left corner in window points.
struct DumpedView {
  // Points into the parsed tree and does not own it.
  const Json* json;
  double x, y;
  double centerX() const { return x + width() / 2; }
  double centerY() const { return y + height() / 2; }
  // Throws std::out_of_range when the frame has fewer than three numbers.
  double width() const { return json->numbers("frame").at(2); }
  double height() const { return json->numbers("frame").at(3); }
};

// Every view in the tree of `view` (whose own top-left corner is at x, y in
// window points) for which `match` holds, depth first, in drawing order.
template <class Match>
void findViews(const Json& view, double x, double y, const Match& match,
               std::vector<DumpedView>& found) {
  // A match does not end the descent, so views inside a matching view are found as well.
  if (match(view)) found.push_back({&view, x, y});
  // A scrolled view shifts its subviews by its bounds origin, taken as 0, 0 when absent. With the
  // view at y 64, an origin of 100 and a subview's frame at 120, the subview lies at 64 - 100 +
  // 120 = 84.
  const auto origin = view.numbers("boundsOrigin");
  double originX = origin.size() == 2 ? origin[0] : 0;
  double originY = origin.size() == 2 ? origin[1] : 0;
  for (const auto& sub : view.array("subviews")) {
    const auto frame = sub.numbers("frame");
    findViews(sub, x - originX + frame.at(0), y - originY + frame.at(1), match, found);
  }
}

template <class Match>
std::vector<DumpedView> findViews(const DumpedView& root, const Match& match) {
  std::vector<DumpedView> found;
  findViews(*root.json, root.x, root.y, match, found);
  return found;
}

// The first view, depth first, in the tree of `view` for which `match` holds.
template <class Match>
const Json* firstView(const Json& view, const Match& match) {
  // The position 0, 0 is arbitrary, since only the Json pointer is returned. The whole tree is
  // searched before the first match is taken.
  auto found = findViews(DumpedView{&view, 0, 0}, match);
  return found.empty() ? nullptr : found.front().json;
}

}  // namespace kg::testing

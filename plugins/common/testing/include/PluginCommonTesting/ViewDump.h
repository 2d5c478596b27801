#pragma once
// Reads the JSON view tree that `kgsim dump` prints and finds views in it,
// with each view's place in window points.
#include <cctype>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kg::testing {

struct Json {
  using Object = std::map<std::string, Json>;
  using Array = std::vector<Json>;
  std::variant<std::nullptr_t, bool, double, std::string, Array, Object> value;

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
    static const Array empty;
    auto* v = get(key);
    auto* a = v ? std::get_if<Array>(&v->value) : nullptr;
    return a ? *a : empty;
  }
  std::vector<std::string> texts(const std::string& key) const {
    std::vector<std::string> out;
    for (const auto& e : array(key))
      if (auto* s = std::get_if<std::string>(&e.value)) out.push_back(*s);
    return out;
  }
};

class JsonReader {
 public:
  static Json parse(std::string_view text) {
    JsonReader reader(text);
    Json value = reader.value();
    reader.space();
    if (reader.at_ != text.size()) throw std::runtime_error("trailing text after JSON");
    return value;
  }

 private:
  explicit JsonReader(std::string_view text) : text_(text) {}
  void space() {
    while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
  }
  char peek() {
    space();
    if (at_ >= text_.size()) throw std::runtime_error("JSON ends early");
    return text_[at_];
  }
  void expect(char c) {
    if (peek() != c) throw std::runtime_error(std::string("JSON: expected ") + c);
    ++at_;
  }
  Json value() {
    char c = peek();
    if (c == '{') {
      ++at_;
      Json::Object object;
      if (peek() == '}') return ++at_, Json{object};
      for (;;) {
        std::string key = string();
        expect(':');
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
    std::size_t used = 0;
    double d = std::stod(std::string(text_.substr(at_, 40)), &used);
    at_ += used;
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
      char e = text_.at(at_++);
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
          out += e;
      }
    }
    expect('"');
    return out;
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

// A view of the dump with its top-left corner in window points.
struct DumpedView {
  const Json* json;
  double x, y;
  double centerX() const { return x + width() / 2; }
  double centerY() const { return y + height() / 2; }
  double width() const { return std::get<double>(json->array("frame").at(2).value); }
  double height() const { return std::get<double>(json->array("frame").at(3).value); }
};

// Every view in the tree of `view` (whose own top-left corner is at x, y in
// window points) for which `match` holds, depth first, in drawing order.
template <class Match>
void findViews(const Json& view, double x, double y, const Match& match,
               std::vector<DumpedView>& found) {
  if (match(view)) found.push_back({&view, x, y});
  const auto& origin = view.array("boundsOrigin");
  double originX = origin.size() == 2 ? std::get<double>(origin[0].value) : 0;
  double originY = origin.size() == 2 ? std::get<double>(origin[1].value) : 0;
  for (const auto& sub : view.array("subviews")) {
    const auto& frame = sub.array("frame");
    findViews(sub, x - originX + std::get<double>(frame.at(0).value),
              y - originY + std::get<double>(frame.at(1).value), match, found);
  }
}

template <class Match>
std::vector<DumpedView> findViews(const DumpedView& root, const Match& match) {
  std::vector<DumpedView> found;
  findViews(*root.json, root.x, root.y, match, found);
  return found;
}

}  // namespace kg::testing

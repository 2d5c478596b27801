#include <KGCore/JSON.h>
#include <KGCore/Unicode.h>

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace kg::json {

std::optional<double> Value::asNumber() const {
  if (auto* i = std::get_if<std::int64_t>(&v_)) return static_cast<double>(*i);
  if (auto* d = std::get_if<double>(&v_)) return *d;
  return std::nullopt;
}

Value& Value::set(std::string_view key, Value value) {
  if (!asObject()) v_ = Object{};
  auto& members = std::get<Object>(v_);
  for (auto& [name, member] : members) {
    if (name == key) return member = std::move(value);
  }
  return members.emplace_back(std::string(key), std::move(value)).second;
}

Value& Value::append(Value value) {
  if (!asArray()) v_ = Array{};
  return std::get<Array>(v_).emplace_back(std::move(value));
}

const Value* Value::get(std::string_view key) const {
  if (const auto* members = asObject()) {
    for (const auto& [name, member] : *members) {
      if (name == key) return &member;
    }
  }
  return nullptr;
}

double Value::number(std::string_view key, double otherwise) const {
  const Value* v = get(key);
  return v && v->asNumber() ? *v->asNumber() : otherwise;
}

std::string Value::text(std::string_view key) const {
  const Value* v = get(key);
  return v && v->asString() ? *v->asString() : std::string();
}

bool Value::flag(std::string_view key) const {
  const Value* v = get(key);
  return v && v->asBool() && *v->asBool();
}

const Value::Array& Value::array(std::string_view key) const {
  static const Array empty;
  const Value* v = get(key);
  return v && v->asArray() ? *v->asArray() : empty;
}

std::vector<std::string> Value::texts(std::string_view key) const {
  std::vector<std::string> out;
  for (const auto& e : array(key))
    if (e.asString()) out.push_back(*e.asString());
  return out;
}

std::vector<double> Value::numbers(std::string_view key) const {
  std::vector<double> out;
  for (const auto& e : array(key))
    if (e.asNumber()) out.push_back(*e.asNumber());
  return out;
}

std::string number(double value) {
  if (!std::isfinite(value)) return "null";
  if (value == 0) return "0";
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string quoted(std::string_view raw) {
  const std::string text =
      kg::unicode::isValidUtf8(raw) ? std::string(raw) : kg::unicode::repairUtf8(raw);
  std::string out = "\"";
  for (unsigned char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          static constexpr char kHex[] = "0123456789abcdef";
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 0xF];
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

namespace {

void writeTo(std::string& out, const Value& value, int depth, int expandDepth);

template <class Items, class WriteItem>
void writeItems(std::string& out, const Items& items, char open, char close, int depth,
                int expandDepth, WriteItem writeItem) {
  out += open;
  const bool expand = depth < expandDepth && !items.empty();
  const std::string indent(2 * static_cast<std::size_t>(depth + 1), ' ');
  bool first = true;
  for (const auto& item : items) {
    if (!first) out += expand ? "," : ", ";
    if (expand) out += "\n" + indent;
    writeItem(item);
    first = false;
  }
  if (expand) out += "\n" + std::string(2 * static_cast<std::size_t>(depth), ' ');
  out += close;
}

void writeTo(std::string& out, const Value& value, int depth, int expandDepth) {
  if (value.isNull()) {
    out += "null";
  } else if (const bool* b = value.asBool()) {
    out += *b ? "true" : "false";
  } else if (const std::string* s = value.asString()) {
    out += quoted(*s);
  } else if (const auto* array = value.asArray()) {
    writeItems(out, *array, '[', ']', depth, expandDepth,
               [&](const Value& item) { writeTo(out, item, depth + 1, expandDepth); });
  } else if (const auto* object = value.asObject()) {
    writeItems(out, *object, '{', '}', depth, expandDepth, [&](const auto& member) {
      out += quoted(member.first);
      out += ": ";
      writeTo(out, member.second, depth + 1, expandDepth);
    });
  } else if (const std::int64_t* i = value.asInteger()) {
    out += std::to_string(*i);
  } else {
    out += number(*value.asNumber());
  }
}

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  OutcomeOf<Value> document() {
    auto value = read(0);
    if (value) {
      space();
      if (at_ != text_.size()) value = fail("text after the value");
    }
    if (!value) return Outcome::refused("bad JSON at " + std::to_string(at_) + ": " + why_);
    return std::move(*value);
  }

 private:
  std::nullopt_t fail(const char* why) {
    if (why_.empty()) why_ = why;
    return std::nullopt;
  }
  void space() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
      ++at_;
  }
  bool take(char c) {
    space();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  bool word(std::string_view w) {
    if (text_.substr(at_, w.size()) != w) return false;
    at_ += w.size();
    return true;
  }

  std::optional<Value> read(int depth) {
    if (depth > kMaxDepth) return fail("nested too deeply");
    space();
    if (at_ >= text_.size()) return fail("unexpected end");
    char c = text_[at_];
    if (c == '{') return object(depth);
    if (c == '[') return array(depth);
    if (c == '"') {
      auto s = string();
      if (!s) return std::nullopt;
      return Value(std::move(*s));
    }
    if (word("true")) return Value(true);
    if (word("false")) return Value(false);
    if (word("null")) return Value(nullptr);
    return number();
  }

  std::optional<Value> object(int depth) {
    ++at_;
    Value result = Value::emptyObject();
    if (take('}')) return result;
    do {
      space();
      if (at_ >= text_.size() || text_[at_] != '"') return fail("expected a member name");
      auto key = string();
      if (!key) return std::nullopt;
      if (!take(':')) return fail("expected :");
      auto member = read(depth + 1);
      if (!member) return std::nullopt;
      result.set(*key, std::move(*member));
    } while (take(','));
    if (!take('}')) return fail("expected , or }");
    return result;
  }

  std::optional<Value> array(int depth) {
    ++at_;
    Value result = Value::emptyArray();
    if (take(']')) return result;
    do {
      auto item = read(depth + 1);
      if (!item) return std::nullopt;
      result.append(std::move(*item));
    } while (take(','));
    if (!take(']')) return fail("expected , or ]");
    return result;
  }

  std::optional<Value> number() {
    const std::size_t start = at_;
    if (at_ < text_.size() && text_[at_] == '-') ++at_;
    auto digits = [&] {
      std::size_t from = at_;
      while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
      return at_ > from;
    };
    if (!digits()) return fail("expected a value");
    bool integral = true;
    if (at_ < text_.size() && text_[at_] == '.') {
      ++at_;
      integral = false;
      if (!digits()) return fail("expected digits after .");
    }
    if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
      ++at_;
      integral = false;
      if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
      if (!digits()) return fail("expected an exponent");
    }
    const std::string_view literal = text_.substr(start, at_ - start);
    if (integral) {
      std::int64_t i = 0;
      auto [end, ec] = std::from_chars(literal.data(), literal.data() + literal.size(), i);
      if (ec == std::errc() && end == literal.data() + literal.size()) return Value(i);
    }
    return Value(std::strtod(std::string(literal).c_str(), nullptr));
  }

  std::optional<char32_t> hex4() {
    if (text_.size() - at_ < 4) return std::nullopt;
    char32_t unit = 0;
    for (int i = 0; i < 4; ++i) {
      char c = text_[at_++];
      unit <<= 4;
      if (c >= '0' && c <= '9') {
        unit |= static_cast<char32_t>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        unit |= static_cast<char32_t>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        unit |= static_cast<char32_t>(c - 'A' + 10);
      } else {
        return std::nullopt;
      }
    }
    return unit;
  }

  std::optional<std::string> string() {
    ++at_;  // the opening quote
    std::string out;
    while (at_ < text_.size()) {
      char c = text_[at_++];
      if (c == '"') return kg::unicode::isValidUtf8(out) ? out : kg::unicode::repairUtf8(out);
      if (static_cast<unsigned char>(c) < 0x20) return fail("control character in a string");
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at_ >= text_.size()) break;
      char e = text_[at_++];
      switch (e) {
        case '"':
        case '\\':
        case '/':
          out += e;
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          auto unit = hex4();
          if (!unit) return fail("bad \\u escape");
          if (kg::unicode::isHighSurrogate(*unit) && text_.substr(at_, 2) == "\\u") {
            const std::size_t back = at_;
            at_ += 2;
            auto low = hex4();
            if (low && kg::unicode::isLowSurrogate(*low)) {
              kg::unicode::appendUtf8(out, kg::unicode::combineSurrogates(*unit, *low));
              break;
            }
            at_ = back;
          }
          kg::unicode::appendUtf8(out, *unit);  // a lone surrogate gives U+FFFD
          break;
        }
        default:
          return fail("bad escape");
      }
    }
    return fail("unfinished string");
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::string why_;
};

}  // namespace

std::string write(const Value& value, int expandDepth) {
  std::string out;
  writeTo(out, value, 0, expandDepth);
  return out;
}

OutcomeOf<Value> parse(std::string_view text) {
  return Reader(text).document();
}

}  // namespace kg::json

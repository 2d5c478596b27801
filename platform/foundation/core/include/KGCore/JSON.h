#pragma once
// A small JSON value with a writer and a reader, for what the simulator prints
// (`kgsim state --json`, `kgsim dump`) and for the tests that read it.
// Objects keep their members in the order they were set.
#include <KGCore/OutcomeOf.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace kg::json {

class Value {
 public:
  using Array = std::vector<Value>;
  using Object = std::vector<std::pair<std::string, Value>>;

  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool b) : v_(b) {}
  template <class T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) Value(T i) {
    if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(std::int64_t)) {
      if (i > static_cast<T>(INT64_MAX)) {
        v_ = static_cast<double>(i);
        return;
      }
    }
    v_ = static_cast<std::int64_t>(i);
  }
  Value(double d) : v_(d) {}
  Value(const char* s) : v_(std::string(s)) {}
  Value(std::string_view s) : v_(std::string(s)) {}
  Value(std::string s) : v_(std::move(s)) {}
  Value(Array a) : v_(std::move(a)) {}
  Value(Object o) : v_(std::move(o)) {}

  static Value emptyObject() { return Value(Object{}); }
  static Value emptyArray() { return Value(Array{}); }

  bool isNull() const { return std::holds_alternative<std::nullptr_t>(v_); }
  const bool* asBool() const { return std::get_if<bool>(&v_); }
  // Integers and reals alike.
  std::optional<double> asNumber() const;
  const std::int64_t* asInteger() const { return std::get_if<std::int64_t>(&v_); }
  const std::string* asString() const { return std::get_if<std::string>(&v_); }
  const Array* asArray() const { return std::get_if<Array>(&v_); }
  const Object* asObject() const { return std::get_if<Object>(&v_); }

  // Building: `set` replaces a member of that name or appends one (a value
  // that is no object becomes an empty one first); `append` likewise for arrays.
  Value& set(std::string_view key, Value value);
  Value& append(Value value);

  // Reading, with a plain answer when the member is absent or of another type.
  const Value* get(std::string_view key) const;
  double number(std::string_view key, double otherwise = 0) const;
  std::string text(std::string_view key) const;
  bool flag(std::string_view key) const;
  const Array& array(std::string_view key) const;
  std::vector<std::string> texts(std::string_view key) const;
  std::vector<double> numbers(std::string_view key) const;

  bool operator==(const Value&) const = default;

 private:
  std::variant<std::nullptr_t, bool, std::int64_t, double, std::string, Array, Object> v_;
};

// Compact JSON with ", " and ": " between items; the members of objects less
// than `expandDepth` deep go on lines of their own, indented by two spaces.
// Reals are written in their shortest exact form, non-finite ones as null.
std::string write(const Value& value, int expandDepth = 0);
// A JSON string literal: quotes, escapes, and text that is not UTF-8 mended.
std::string quoted(std::string_view text);
std::string number(double value);

// Nesting deeper than this is refused.
inline constexpr int kMaxDepth = 256;
// Refused, with the place and reason, when the text is not one JSON value.
// Escaped surrogate pairs join; a lone surrogate reads as U+FFFD.
OutcomeOf<Value> parse(std::string_view text);

}  // namespace kg::json

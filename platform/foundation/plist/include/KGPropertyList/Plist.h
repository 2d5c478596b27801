#pragma once
// Property-list values and their XML and binary ("bplist00") forms.
//
// Reading never throws and never trusts its input: anything malformed,
// truncated, cyclic, nested deeper than kMaxDepth or expanding past
// kMaxObjects gives nothing.
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace plist {

class Value;
using Array = std::vector<Value>;
using Dictionary = std::map<std::string, Value, std::less<>>;
// Seconds since 2001-01-01 00:00:00 UTC.
struct Date {
  double secondsSinceReferenceDate = 0;
  static Date now();
  static Date fromUnixTime(double secondsSince1970);
  double unixTime() const;
  bool operator==(const Date&) const = default;
};
using Data = std::vector<std::uint8_t>;
// A keyed archive's reference to one of its objects: binary marker 0x8, or in
// XML a dictionary holding only the key "CF$UID" with an integer. 32 bits, as
// the phone's reader takes them.
struct Uid {
  std::uint32_t value = 0;
  bool operator==(const Uid&) const = default;
};

enum class Format { XML, Binary };
enum class Type { Dictionary, Array, String, Integer, Real, Boolean, Date, Data, Uid };

// Nesting deeper than this reads as unparsable (CoreFoundation's limit).
inline constexpr int kMaxDepth = 512;
// A binary list whose shared references would expand into more values than
// this, or than 16 per byte of the file, reads as unparsable; so does one
// whose strings and data would expand past 64 MiB plus 16 bytes per byte.
inline constexpr std::uint64_t kMaxObjects = 1u << 22;

class Value {
 public:
  // A default value is the boolean false.
  Value() : v_(false) {}
  Value(bool b) : v_(b) {}
  template <class T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) Value(T i) : v_(makeInteger(i)) {}
  Value(double d) : v_(d) {}
  Value(const char* s) : v_(std::string(s)) {}
  Value(std::string_view s) : v_(std::string(s)) {}
  Value(std::string s) : v_(std::move(s)) {}
  Value(Array a) : v_(std::move(a)) {}
  Value(Dictionary d) : v_(std::move(d)) {}
  Value(Date d) : v_(d) {}
  Value(Data d) : v_(std::move(d)) {}
  Value(Uid u) : v_(u) {}

  Type type() const;
  bool isDictionary() const { return type() == Type::Dictionary; }
  bool isArray() const { return type() == Type::Array; }
  bool isString() const { return type() == Type::String; }
  bool isInteger() const { return type() == Type::Integer; }
  bool isReal() const { return type() == Type::Real; }
  bool isBoolean() const { return type() == Type::Boolean; }
  bool isDate() const { return type() == Type::Date; }
  bool isData() const { return type() == Type::Data; }
  bool isUid() const { return type() == Type::Uid; }
  // Integers above INT64_MAX (read from files or made from std::uint64_t).
  bool isUnsignedInteger() const;

  // Typed access: nullptr (or nothing) when the value has another type.
  const Dictionary* asDictionary() const;
  Dictionary* asDictionary();
  const Array* asArray() const;
  Array* asArray();
  const std::string* asString() const;
  std::string* asString();
  const Date* asDate() const;
  const Data* asData() const;
  const Uid* asUid() const;
  // The integer as signed; values above INT64_MAX give nothing here.
  std::optional<std::int64_t> asInteger() const;
  // The integer as unsigned; negative values give nothing here.
  std::optional<std::uint64_t> asUnsignedInteger() const;
  std::optional<double> asReal() const;
  std::optional<bool> asBoolean() const;

  // Foundation-style reads, as NSNumber and NSString answer them.
  // boolValue: a boolean; a number not 0; a string starting (after spaces and
  // zeros and an optional sign) with Y, y, T, t or a digit 1-9. Else false.
  bool boolValue() const;
  // intValue: an integer; a real truncated; a boolean as 0 or 1; a string's
  // leading decimal integer (after spaces, with sign), else 0.
  std::int64_t intValue() const;
  // doubleValue: a number; a boolean as 0 or 1; a string's leading number.
  double doubleValue() const;
  // stringValue: the string itself; nothing for any other type.
  std::optional<std::string> stringValue() const;

  bool operator==(const Value& other) const;

 private:
  struct Integer {
    std::uint64_t bits = 0;   // two's complement unless isUnsigned
    bool isUnsigned = false;  // set only for values above INT64_MAX
    bool operator==(const Integer&) const = default;
  };
  template <class T>
  static Integer makeInteger(T i) {
    if constexpr (std::is_signed_v<T>) {
      return Integer{static_cast<std::uint64_t>(static_cast<std::int64_t>(i)), false};
    } else {
      auto u = static_cast<std::uint64_t>(i);
      return Integer{u, u > static_cast<std::uint64_t>(INT64_MAX)};
    }
  }
  std::variant<bool, Integer, double, std::string, Array, Dictionary, Date, Data, Uid> v_;
};

// Reads XML or binary, told apart by the content ("bplist00" magic, else XML).
std::optional<Value> parse(std::span<const std::uint8_t> bytes, Format* format = nullptr);
std::optional<Value> parse(std::string_view bytes, Format* format = nullptr);
// XML (Apple's DOCTYPE, tab indentation) or binary ("bplist00", version 1.0).
std::vector<std::uint8_t> serialize(const Value& value, Format format = Format::XML);

// Lookups in a dictionary; a missing key reads as false, 0 or nothing.
const Value* valueForKey(const Dictionary& dictionary, std::string_view key);
bool boolForKey(const Dictionary& dictionary, std::string_view key);
std::int64_t integerForKey(const Dictionary& dictionary, std::string_view key);
double doubleForKey(const Dictionary& dictionary, std::string_view key);
std::optional<std::string> stringForKey(const Dictionary& dictionary, std::string_view key);
const Array* arrayForKey(const Dictionary& dictionary, std::string_view key);
const Dictionary* dictionaryForKey(const Dictionary& dictionary, std::string_view key);

// What "%@" prints for the value: a string as itself, numbers in decimal,
// booleans as 1 or 0, dates as "2001-01-01 00:00:00 +0000", data as
// "<0001ff02 ...>", UIDs as "<CFKeyedArchiverUID>{value = 1}", arrays and dictionaries in the
// old-style plist notation.
std::string description(const Value& value);

}  // namespace plist

/*
 * Implements typed access to Value, its conversions, Date arithmetic and dictionary lookup by key.
 * The accessors beginning with "as" answer only when the stored kind fits, while boolValue(),
 * intValue() and doubleValue() convert between scalar kinds and fall back to false or zero. The
 * ForKey helpers find an entry with valueForKey() and pass it to one of these, so a missing key
 * and an unsuitable value give the same answer.
 */
#include <KGPropertyList/NumberText.h>
#include <KGPropertyList/Plist.h>

#include <chrono>
#include <cmath>
#include <limits>

namespace plist {

namespace {

// Seconds from 1970-01-01 to 2001-01-01.
constexpr double kReferenceDateOffset = 978307200.0;

// Drops the fraction and clamps, because casting a double outside the 64-bit range is undefined.
// NaN gives 0.
std::int64_t truncateToInteger(double d) {
  if (std::isnan(d)) return 0;
  // As a double this literal rounds up to 2^63, the first value that does not fit, hence >= and
  // not >.
  if (d >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
  if (d <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(d);
}

}  // namespace

Date Date::now() {
  auto since1970 = std::chrono::system_clock::now().time_since_epoch();
  return fromUnixTime(std::chrono::duration<double>(since1970).count());
}

// Moves the origin from 1970 to 2001: Unix time 978307200 becomes 0. unixTime() is the inverse.
Date Date::fromUnixTime(double secondsSince1970) {
  return Date{secondsSince1970 - kReferenceDateOffset};
}

double Date::unixTime() const {
  return secondsSinceReferenceDate + kReferenceDateOffset;
}

Type Value::type() const {
  // Indexed by the variant's alternative, so this order must match the order of the alternatives
  // in v_.
  static constexpr Type kTypes[] = {Type::Boolean, Type::Integer, Type::Real,
                                    Type::String,  Type::Array,   Type::Dictionary,
                                    Type::Date,    Type::Data,    Type::Uid};
  return kTypes[v_.index()];
}

bool Value::isUnsignedInteger() const {
  const auto* i = std::get_if<Integer>(&v_);
  return i && i->isUnsigned;
}

const Dictionary* Value::asDictionary() const {
  return std::get_if<Dictionary>(&v_);
}
Dictionary* Value::asDictionary() {
  return std::get_if<Dictionary>(&v_);
}
const Array* Value::asArray() const {
  return std::get_if<Array>(&v_);
}
Array* Value::asArray() {
  return std::get_if<Array>(&v_);
}
const std::string* Value::asString() const {
  return std::get_if<std::string>(&v_);
}
std::string* Value::asString() {
  return std::get_if<std::string>(&v_);
}
const Date* Value::asDate() const {
  return std::get_if<Date>(&v_);
}
const Data* Value::asData() const {
  return std::get_if<Data>(&v_);
}
const Uid* Value::asUid() const {
  return std::get_if<Uid>(&v_);
}

std::optional<std::int64_t> Value::asInteger() const {
  const auto* i = std::get_if<Integer>(&v_);
  // Numbers marked unsigned are refused here, so callers test isUnsignedInteger() before
  // dereferencing the result.
  if (!i || i->isUnsigned) return std::nullopt;
  return static_cast<std::int64_t>(i->bits);
}

std::optional<std::uint64_t> Value::asUnsignedInteger() const {
  const auto* i = std::get_if<Integer>(&v_);
  // A signed number qualifies too if it is not negative: 5 answers both this and asInteger(), -5
  // only asInteger().
  if (!i || (!i->isUnsigned && static_cast<std::int64_t>(i->bits) < 0)) return std::nullopt;
  return i->bits;
}

std::optional<double> Value::asReal() const {
  if (const auto* d = std::get_if<double>(&v_)) return *d;
  return std::nullopt;
}

std::optional<bool> Value::asBoolean() const {
  if (const auto* b = std::get_if<bool>(&v_)) return *b;
  return std::nullopt;
}

bool Value::boolValue() const {
  if (const auto* b = std::get_if<bool>(&v_)) return *b;
  if (const auto* i = std::get_if<Integer>(&v_)) return i->bits != 0;
  if (const auto* d = std::get_if<double>(&v_)) return *d != 0;
  if (const auto* s = std::get_if<std::string>(&v_)) return detail::stringBoolValue(*s);
  // Dates, data, UIDs and containers count as false, even when they are not empty.
  return false;
}

std::int64_t Value::intValue() const {
  if (const auto* b = std::get_if<bool>(&v_)) return *b ? 1 : 0;
  // Reinterprets the bits without clamping, unlike the double case: the unsigned
  // 18446744073709551615 gives -1.
  if (const auto* i = std::get_if<Integer>(&v_)) return static_cast<std::int64_t>(i->bits);
  if (const auto* d = std::get_if<double>(&v_)) return truncateToInteger(*d);
  if (const auto* s = std::get_if<std::string>(&v_)) return detail::stringIntValue(*s);
  return 0;
}

double Value::doubleValue() const {
  if (const auto* b = std::get_if<bool>(&v_)) return *b ? 1 : 0;
  if (const auto* i = std::get_if<Integer>(&v_)) {
    // The flag decides what the bits mean: all ones is about 1.8e19 when unsigned and -1 when
    // signed.
    return i->isUnsigned ? static_cast<double>(i->bits)
                         : static_cast<double>(static_cast<std::int64_t>(i->bits));
  }
  if (const auto* d = std::get_if<double>(&v_)) return *d;
  if (const auto* s = std::get_if<std::string>(&v_)) return detail::stringDoubleValue(*s);
  return 0;
}

std::optional<std::string> Value::stringValue() const {
  if (const auto* s = std::get_if<std::string>(&v_)) return *s;
  return std::nullopt;
}

bool Value::operator==(const Value& other) const {
  // Variants are equal only if they hold the same alternative, so integer 1 differs from real 1.0
  // and from true.
  return v_ == other.v_;
}

const Value* valueForKey(const Dictionary& dictionary, std::string_view key) {
  auto it = dictionary.find(key);
  // The pointer refers into the dictionary, so it lasts only as long as that entry does.
  return it == dictionary.end() ? nullptr : &it->second;
}

bool boolForKey(const Dictionary& dictionary, std::string_view key) {
  const Value* value = valueForKey(dictionary, key);
  return value && value->boolValue();
}

std::int64_t integerForKey(const Dictionary& dictionary, std::string_view key) {
  const Value* value = valueForKey(dictionary, key);
  return value ? value->intValue() : 0;
}

double doubleForKey(const Dictionary& dictionary, std::string_view key) {
  const Value* value = valueForKey(dictionary, key);
  return value ? value->doubleValue() : 0;
}

std::optional<std::string> stringForKey(const Dictionary& dictionary, std::string_view key) {
  const Value* value = valueForKey(dictionary, key);
  // Numbers are not turned into text: a key holding an integer gives nothing, as a missing key
  // does.
  return value ? value->stringValue() : std::nullopt;
}

const Array* arrayForKey(const Dictionary& dictionary, std::string_view key) {
  const Value* value = valueForKey(dictionary, key);
  // Null means either that the key is missing or that its value is not an array.
  return value ? value->asArray() : nullptr;
}

const Dictionary* dictionaryForKey(const Dictionary& dictionary, std::string_view key) {
  const Value* value = valueForKey(dictionary, key);
  return value ? value->asDictionary() : nullptr;
}

}  // namespace plist

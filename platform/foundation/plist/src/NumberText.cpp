/*
 * Turns text into numbers and numbers into text without regard to the host's locale. The string
 * readers are lenient: they take a leading number, ignore what follows and fall back to false or
 * 0. The parse functions are strict: after trimming, the whole text must be a number or nothing is
 * returned. Both strip the sign first and mostly use from_chars, which knows no locale; strtod
 * under a C locale steps in only for doubles out of range. formatC borrows that same locale for
 * the current thread.
 */
#include <KGPropertyList/NumberText.h>
#include <locale.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace plist::detail {

namespace {

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view skipSpace(std::string_view text) {
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  return text;
}

std::string_view trim(std::string_view text) {
  text = skipSpace(text);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

// Only `a` is lowered, so `b` must be given in lower case.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
  }
  return true;
}

// Removes a leading '+' or '-'; true for '-'.
bool takeSign(std::string_view& text) {
  if (text.empty() || (text.front() != '+' && text.front() != '-')) return false;
  bool negative = text.front() == '-';
  text.remove_prefix(1);
  return negative;
}

// Created on first use and kept for the life of the process, as callers share the one handle.
locale_t cLocale() {
  static locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
  return locale;
}

// Out-of-range texts: strtod rounds them to zero or infinity.
double strtodC(std::string_view text) {
  // The copy supplies the terminating null that strtod needs and a string_view need not have.
  return strtod_l(std::string(text).c_str(), nullptr, cLocale());
}

}  // namespace

bool stringBoolValue(std::string_view text) {
  text = skipSpace(text);
  takeSign(text);
  while (!text.empty() && text.front() == '0') text.remove_prefix(1);
  if (text.empty()) return false;
  char c = text.front();
  return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

std::int64_t stringIntValue(std::string_view text) {
  text = skipSpace(text);
  bool negative = takeSign(text);
  std::uint64_t magnitude = 0;
  // 2^63, the magnitude of INT64_MIN and one more than INT64_MAX.
  constexpr std::uint64_t kLimit = std::uint64_t{1} << 63;
  bool overflow = false;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    // Tests before multiplying, so the magnitude never passes 2^63. After 922337203685477580 a
    // digit 8 still fits and gives exactly 2^63, while a 9 counts as overflow.
    if (magnitude > (kLimit - (c - '0')) / 10) {
      overflow = true;
      break;
    }
    magnitude = magnitude * 10 + (c - '0');
  }
  if (negative) {
    if (overflow) return std::numeric_limits<std::int64_t>::min();
    // Handled apart because 2^63 has no positive int64_t to negate.
    return magnitude == kLimit ? std::numeric_limits<std::int64_t>::min()
                               : -static_cast<std::int64_t>(magnitude);
  }
  if (overflow || magnitude >= kLimit) return std::numeric_limits<std::int64_t>::max();
  return static_cast<std::int64_t>(magnitude);
}

double stringDoubleValue(std::string_view text) {
  text = skipSpace(text);
  bool negative = takeSign(text);
  double value = 0;
  auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars leaves `value` untouched when out of range but still marks where the number ends,
  // so just that part goes to strtod: "1e999 m" gives infinity.
  if (result.ec == std::errc::result_out_of_range) {
    value = strtodC(std::string_view(text.data(), result.ptr - text.data()));
  } else if (result.ec != std::errc()) {
    return 0;
  }
  return negative ? -value : value;
}

std::optional<Value> parseIntegerText(std::string_view text) {
  text = trim(text);
  bool negative = takeSign(text);
  int base = 10;
  // A bare "0x" stays decimal and is refused below, because reading stops at the x.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  if (text.empty()) return std::nullopt;
  std::uint64_t magnitude = 0;
  auto result = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
  // Refuses trailing characters, a second sign and magnitudes above UINT64_MAX.
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  if (!negative) return Value(magnitude);
  constexpr std::uint64_t kLimit = std::uint64_t{1} << 63;
  if (magnitude > kLimit) return std::nullopt;
  if (magnitude == kLimit) return Value(std::numeric_limits<std::int64_t>::min());
  return Value(-static_cast<std::int64_t>(magnitude));
}

std::optional<double> parseRealText(std::string_view text) {
  text = trim(text);
  bool negative = takeSign(text);
  // The sign has already been taken off, so "-nan" is accepted and the sign dropped.
  if (equalsIgnoringCase(text, "nan")) return std::numeric_limits<double>::quiet_NaN();
  if (equalsIgnoringCase(text, "inf") || equalsIgnoringCase(text, "infinity")) {
    return negative ? -HUGE_VAL : HUGE_VAL;
  }
  if (text.empty()) return std::nullopt;
  double value = 0;
  auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // Checked before the range error, so "1e999x" is refused while "1e999" becomes infinity.
  if (result.ptr != text.data() + text.size()) return std::nullopt;
  if (result.ec == std::errc::result_out_of_range) {
    value = strtodC(text);
  } else if (result.ec != std::errc()) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

// The infinities are spelled so that parseRealText reads them back. to_chars without a precision
// picks the shortest exact form, which fits the buffer easily.
std::string shortestRealText(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "+infinity" : "-infinity";
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string formatC(const char* format, ...) {
  // uselocale changes this thread only, and the previous locale is put back before returning.
  locale_t previous = uselocale(cLocale());
  char small[128];
  va_list args;
  va_start(args, format);
  int length = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  std::string out;
  if (length >= 0 && static_cast<std::size_t>(length) < sizeof small) {
    out.assign(small, length);
  } else if (length >= 0) {
    // The length leaves out the terminating null, so 200 characters need 201 bytes for the second
    // pass; the extra one is cut off afterwards. The arguments are started anew because the first
    // pass used them up. A negative length, meaning a failed format, leaves the result empty.
    out.resize(length + 1);
    va_start(args, format);
    std::vsnprintf(out.data(), out.size(), format, args);
    va_end(args);
    out.resize(length);
  }
  uselocale(previous);
  return out;
}

}  // namespace plist::detail

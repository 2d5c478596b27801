// Foundation's string formatting: printf's conversions under the C locale,
// plus "%@" for objects.
#include <Foundation/NSLog.h>
#include <KGCore/Unicode.h>
#include <KGPropertyList/NumberText.h>

#include <cstring>
#include <limits>

namespace kg {

namespace {

constexpr std::string_view kNull = "(null)";

// A width or precision of -1 means that the format gave none, which is not the same as 0: "%.0f"
// prints no decimals, while "%f" leaves printf its default of six.
struct Spec {
  std::string flags;
  int width = -1;
  int precision = -1;
  std::string length;  // "hh", "h", "l", "ll", "q", "L", "j", "z", "t"
  char conversion = 0;
};

class ArgReader {
 public:
  explicit ArgReader(std::span<const FormatArg> args) : args_(args) {}
  // Once the arguments run out, further calls return the same default argument and leave the index
  // alone, so a format with too many directives reads nothing past the span.
  const FormatArg& next() {
    static const FormatArg missing;
    return index_ < args_.size() ? args_[index_++] : missing;
  }

 private:
  std::span<const FormatArg> args_;
  std::size_t index_ = 0;
};

// An unsigned value above the signed range wraps, so "%d" of 2^64-1 prints -1.
std::int64_t signedOf(const FormatArg& arg) {
  switch (arg.kind) {
    case FormatArg::Kind::Signed:
    case FormatArg::Kind::Boolean:
      return arg.signedValue;
    case FormatArg::Kind::Unsigned:
      return static_cast<std::int64_t>(arg.unsignedValue);
    case FormatArg::Kind::Real:
      return plist::Value(arg.realValue).intValue();
    case FormatArg::Kind::String:
      return plist::detail::stringIntValue(arg.string);
    case FormatArg::Kind::Object:
      return arg.object->intValue();
    case FormatArg::Kind::Null:
      break;
  }
  return 0;
}

// Without a length modifier the conversion takes a C int, so a negative int
// prints as its 32-bit pattern ("%X" of -1 is "FFFFFFFF") as on the phone.
std::uint64_t unsignedOf(const FormatArg& arg, const std::string& length) {
  if (arg.kind == FormatArg::Kind::Unsigned) return arg.unsignedValue;
  std::int64_t value = signedOf(arg);
  bool fitsInt = value >= std::numeric_limits<std::int32_t>::min() &&
                 value <= std::numeric_limits<std::int32_t>::max();
  // A signed value outside the int range keeps its 64-bit pattern even without a length: "%X" of
  // -2147483649 prints FFFFFFFF7FFFFFFF.
  if (length.empty() && fitsInt) return static_cast<std::uint32_t>(value);
  return static_cast<std::uint64_t>(value);
}

double realOf(const FormatArg& arg) {
  switch (arg.kind) {
    case FormatArg::Kind::Real:
      return arg.realValue;
    case FormatArg::Kind::Signed:
    case FormatArg::Kind::Boolean:
      return static_cast<double>(arg.signedValue);
    case FormatArg::Kind::Unsigned:
      return static_cast<double>(arg.unsignedValue);
    case FormatArg::Kind::String:
      return plist::detail::stringDoubleValue(arg.string);
    case FormatArg::Kind::Object:
      return arg.object->doubleValue();
    case FormatArg::Kind::Null:
      break;
  }
  return 0;
}

std::string describe(const FormatArg& arg) {
  switch (arg.kind) {
    case FormatArg::Kind::Null:
      return std::string(kNull);
    case FormatArg::Kind::String:
      return std::string(arg.string);
    case FormatArg::Kind::Signed:
    case FormatArg::Kind::Boolean:
      return std::to_string(arg.signedValue);
    case FormatArg::Kind::Unsigned:
      return std::to_string(arg.unsignedValue);
    case FormatArg::Kind::Real:
      return plist::description(plist::Value(arg.realValue));
    case FormatArg::Kind::Object:
      return plist::description(*arg.object);
  }
  return std::string(kNull);
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so "é", stored as C3 A9,
// counts as one.
std::size_t codePoints(std::string_view text) {
  std::size_t count = 0;
  for (char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

// Width counts code points here, not bytes as in printf: "%5@" of "é" gets four spaces. The fill
// is spaces even with the '0' flag, and '-' puts it after the text.
void pad(std::string& out, std::string text, const Spec& spec) {
  std::size_t length = codePoints(text);
  // Testing for a positive width first keeps the unset -1 from turning into a huge size in the
  // cast.
  if (spec.width > 0 && length < static_cast<std::size_t>(spec.width)) {
    std::string fill(spec.width - length, ' ');
    text = spec.flags.find('-') != std::string::npos ? text + fill : fill + text;
  }
  out += text;
}

// The printf directive for `spec` with the given conversion and length.
std::string directive(const Spec& spec, const char* length, char conversion) {
  std::string d = "%";
  for (char flag : spec.flags) {
    if (flag != '\'') d += flag;  // no grouping under the C locale
  }
  if (spec.width >= 0) d += std::to_string(spec.width);
  if (spec.precision >= 0) {
    d += '.';
    d += std::to_string(spec.precision);
  }
  d += length;
  d += conversion;
  return d;
}

// Integers go to printf as "ll", so the cut that "hh" and "h" ask for has to happen here: "%hhd"
// of 300 prints 44. Other lengths leave the value whole.
std::int64_t narrowed(std::int64_t value, const std::string& length) {
  if (length == "hh") return static_cast<signed char>(value);
  if (length == "h") return static_cast<short>(value);
  return value;
}

std::uint64_t narrowed(std::uint64_t value, const std::string& length) {
  if (length == "hh") return static_cast<unsigned char>(value);
  if (length == "h") return static_cast<unsigned short>(value);
  return value;
}

void convert(std::string& out, const Spec& spec, ArgReader& args) {
  using plist::detail::formatC;
  switch (spec.conversion) {
    case '@':
      return pad(out, describe(args.next()), spec);
    case 's': {
      const FormatArg& arg = args.next();
      std::string text = describe(arg);
      // Precision limits the bytes of the text, as in C, and is applied before padding; "%@" takes
      // no notice of it.
      if (spec.precision >= 0 && static_cast<std::size_t>(spec.precision) < text.size()) {
        text.resize(spec.precision);
      }
      return pad(out, std::move(text), spec);
    }
    case 'd':
    case 'i': {
      long long value = narrowed(signedOf(args.next()), spec.length);
      out += formatC(directive(spec, "ll", 'd').c_str(), value);
      return;
    }
    case 'u':
    case 'x':
    case 'X':
    case 'o': {
      unsigned long long value = narrowed(unsignedOf(args.next(), spec.length), spec.length);
      out += formatC(directive(spec, "ll", spec.conversion).c_str(), value);
      return;
    }
    case 'c':
    case 'C': {
      std::string text;
      // The mask keeps 21 bits, enough for code points up to 0x10FFFF.
      kg::unicode::appendUtf8(text, static_cast<char32_t>(signedOf(args.next()) & 0x1FFFFF));
      return pad(out, text, spec);
    }
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G':
    case 'a':
    case 'A':
      // The length is dropped because the argument is passed as a double, so even "%Lf" must not
      // reach printf with its "L".
      out += formatC(directive(spec, "", spec.conversion).c_str(), realOf(args.next()));
      return;
    case 'p':
      // The "l" keeps unsignedOf from cutting a negative value to 32 bits.
      out += formatC("0x%llx", static_cast<unsigned long long>(unsignedOf(args.next(), "l")));
      return;
    default:
      break;
  }
}

bool isFlag(char c) {
  // strchr also finds the terminating zero of its list, so a zero byte in the format has to be
  // ruled out separately.
  return std::strchr("-+ #0'", c) != nullptr && c != '\0';
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Reads the digits at i and moves i past them. The result stops at 1<<20 (1048576), so a long run
// of digits cannot overflow. Without digits it is 0, which gives "%.f" its precision of 0.
int number(std::string_view format, std::size_t& i) {
  long long value = 0;
  while (i < format.size() && isDigit(format[i])) {
    value = std::min<long long>(value * 10 + (format[i] - '0'), 1 << 20);
    ++i;
  }
  return static_cast<int>(value);
}

}  // namespace

std::string formatString(std::string_view format, std::span<const FormatArg> args) {
  std::string out;
  ArgReader reader(args);
  std::size_t i = 0;
  while (i < format.size()) {
    char c = format[i];
    if (c != '%') {
      out += c;
      ++i;
      continue;
    }
    // The position of the '%' is kept so that a directive that cannot be converted can be copied
    // as it was written.
    std::size_t start = i++;
    if (i < format.size() && format[i] == '%') {
      out += '%';
      ++i;
      continue;
    }
    Spec spec;
    while (i < format.size() && isFlag(format[i])) spec.flags += format[i++];
    if (i < format.size() && format[i] == '*') {
      ++i;
      spec.width = static_cast<int>(signedOf(reader.next()));
      // A negative "*" width means left alignment, as in C: -6 becomes the flag '-' and a width of
      // 6.
      if (spec.width < 0) {
        spec.flags += '-';
        spec.width = -spec.width;
      }
    } else if (i < format.size() && isDigit(format[i])) {
      spec.width = number(format, i);
    }
    if (i < format.size() && format[i] == '.') {
      ++i;
      if (i < format.size() && format[i] == '*') {
        ++i;
        // A negative "*" precision counts as none given, so -5 becomes -1.
        spec.precision = std::max<int>(-1, static_cast<int>(signedOf(reader.next())));
      } else {
        spec.precision = number(format, i);
      }
    }
    while (i < format.size() && std::strchr("hlqLjzt", format[i]) && format[i] != '\0') {
      spec.length += format[i++];
    }
    if (i >= format.size()) {
      // The format ended inside a directive, so its text is kept: "50%" prints as "50%".
      out.append(format.substr(start));
      break;
    }
    spec.conversion = format[i++];
    // An unknown conversion is printed as written and takes no value, so the next directive gets
    // it. This list must match the cases in convert: a letter found only here would vanish from
    // the output.
    if (spec.conversion == '\0' || std::strchr("@sdiuxXocCfFeEgGaAp", spec.conversion) == nullptr) {
      out.append(format.substr(start, i - start));
      continue;
    }
    convert(out, spec, reader);
  }
  return out;
}

}  // namespace kg

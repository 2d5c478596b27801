// The text Foundation's description gives for property-list objects.
#include <KGCore/Unicode.h>
#include <KGPropertyList/NumberText.h>
#include <KGPropertyList/Plist.h>

#include <cmath>
#include <ctime>

namespace plist {

namespace {

bool isBareWordCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '$' || c == '.' || c == '/' || c == ':';
}

// Strings inside collections are quoted unless they are one bare word;
// characters outside ASCII are escaped as \Uxxxx.
std::string quotedIfNeeded(const std::string& text) {
  // An empty string is not bare, so it prints as a pair of quotes instead of vanishing.
  bool bare = !text.empty();
  for (char c : text) bare = bare && isBareWordCharacter(c);
  if (bare) return text;
  std::string out = "\"";
  // Works in UTF-16 units, so a character outside the basic plane gives two escapes: U+1F600
  // prints as \Ud83d\Ude00.
  for (char16_t unit : kg::unicode::utf8ToUtf16(text)) {
    if (unit == '"' || unit == '\\') {
      out += '\\';
      out += static_cast<char>(unit);
    } else if (unit == '\n') {
      out += "\\n";
    } else if (unit == '\t') {
      out += "\\t";
    } else if (unit < 0x20 || unit >= 0x7F) {
      out += detail::formatC("\\U%04x", static_cast<unsigned>(unit));
    } else {
      out += static_cast<char>(unit);
    }
  }
  return out + "\"";
}

std::string dateText(const Date& date) {
  // Rounds down, not towards zero: half a second before 1970 belongs to 23:59:59 of the day
  // before.
  double seconds = std::floor(date.unixTime());
  // Written as a negated range so that NaN is refused too. The bound keeps the year, about 2.1
  // billion at most, within an int.
  if (!(seconds > -6.7e16 && seconds < 6.7e16)) return "(invalid date)";
  std::time_t time = static_cast<std::time_t>(seconds);
  std::tm utc{};
  if (!gmtime_r(&time, &utc)) return "(invalid date)";
  return detail::formatC("%04d-%02d-%02d %02d:%02d:%02d +0000", utc.tm_year + 1900, utc.tm_mon + 1,
                         utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
}

std::string dataText(const Data& data) {
  std::string out = "<";
  for (std::size_t i = 0; i < data.size(); ++i) {
    // Groups of four bytes: six bytes print as <01020304 0506>.
    if (i > 0 && i % 4 == 0) out += ' ';
    out += detail::formatC("%02x", data[i]);
  }
  return out + ">";
}

// Appends to `out` and calls itself one level deeper for each element. `nested` is false only for
// the outermost value, whose string prints without quotes and whose bracket is not indented.
void describe(const Value& value, int level, bool nested, std::string& out) {
  const std::string indent(4 * level, ' ');
  const std::string inner(4 * (level + 1), ' ');
  switch (value.type()) {
    case Type::String:
      out += nested ? quotedIfNeeded(*value.asString()) : *value.asString();
      break;
    case Type::Integer:
      if (value.isUnsignedInteger()) {
        out += std::to_string(*value.asUnsignedInteger());
      } else {
        out += std::to_string(*value.asInteger());
      }
      break;
    case Type::Real:
      // Sixteen digits print 0.1 as 0.1; seventeen would show 0.10000000000000001.
      out += detail::formatC("%.16g", *value.asReal());
      break;
    case Type::Boolean:
      out += *value.asBoolean() ? "1" : "0";
      break;
    case Type::Date:
      out += dateText(*value.asDate());
      break;
    case Type::Data:
      out += dataText(*value.asData());
      break;
    case Type::Uid:
      out += "<CFKeyedArchiverUID>{value = " + std::to_string(value.asUid()->value) + "}";
      break;
    case Type::Array: {
      const Array& array = *value.asArray();
      if (nested) out += indent;  // Foundation indents a nested collection's first line twice
      out += "(\n";
      for (std::size_t i = 0; i < array.size(); ++i) {
        // For an array directly inside the outermost one, these four spaces and the four it adds
        // itself put its opening bracket at column 8, while its closing bracket stands at column
        // 4.
        out += inner;
        describe(array[i], level + 1, true, out);
        // Commas only separate array elements, so the last has none; dictionary entries each end
        // with a semicolon.
        out += i + 1 < array.size() ? ",\n" : "\n";
      }
      out += indent + ")";
      break;
    }
    case Type::Dictionary:
      if (nested) out += indent;
      out += "{\n";
      for (const auto& [key, element] : *value.asDictionary()) {
        out += inner + quotedIfNeeded(key) + " = ";
        describe(element, level + 1, true, out);
        out += ";\n";
      }
      out += indent + "}";
      break;
  }
}

}  // namespace

std::string description(const Value& value) {
  std::string out;
  describe(value, 0, false, out);
  return out;
}

}  // namespace plist

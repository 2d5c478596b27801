#pragma once
// Numbers read from and written as text, always as the C locale does.
#include <KGPropertyList/Plist.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plist::detail {

// NSString's boolValue, intValue (64-bit, saturating) and doubleValue.
bool stringBoolValue(std::string_view text);
std::int64_t stringIntValue(std::string_view text);
double stringDoubleValue(std::string_view text);

// The whole text (surrounding white space allowed) as an XML <integer>:
// decimal or "0x" hexadecimal, from INT64_MIN up to UINT64_MAX.
std::optional<Value> parseIntegerText(std::string_view text);
// The whole text as an XML <real>, with "nan" and "[+-]inf[inity]".
std::optional<double> parseRealText(std::string_view text);
// The shortest text that reads back as the same double.
std::string shortestRealText(double value);

// snprintf under the C locale, whatever this thread's locale is.
std::string formatC(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace plist::detail

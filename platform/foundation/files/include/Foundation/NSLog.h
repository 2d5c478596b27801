#pragma once
// The system log and Foundation's string formatting.
//
// Formats follow Foundation's rules under the C locale: "%@" prints an
// object's description, "%d", "%i", "%s", "%f", "%g", "%X" and the rest as
// printf does, with flags, width and precision. A missing or empty argument
// prints "(null)" for "%@" and "%s" and 0 for numbers.
#include <KGPropertyList/Plist.h>

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace kg {

// One formatting argument; it refers to the caller's data, so it lives only
// for the call.
struct FormatArg {
  enum class Kind { Null, String, Signed, Unsigned, Real, Boolean, Object };
  Kind kind = Kind::Null;
  std::string_view string;
  std::int64_t signedValue = 0;
  std::uint64_t unsignedValue = 0;
  double realValue = 0;
  const plist::Value* object = nullptr;
};

template <class T>
FormatArg formatArg(const T& value) {
  FormatArg a;
  if constexpr (std::is_same_v<T, bool>) {
    a.kind = FormatArg::Kind::Boolean;
    a.signedValue = value ? 1 : 0;
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    a.kind = FormatArg::Kind::Signed;
    a.signedValue = value;
  } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
    if constexpr (std::is_enum_v<T>) {
      return formatArg(static_cast<std::underlying_type_t<T>>(value));
    } else {
      a.kind = FormatArg::Kind::Unsigned;
      a.unsignedValue = value;
    }
  } else if constexpr (std::is_floating_point_v<T>) {
    a.kind = FormatArg::Kind::Real;
    a.realValue = static_cast<double>(value);
  } else if constexpr (std::is_same_v<T, std::nullptr_t>) {
  } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
    if (value) {
      a.kind = FormatArg::Kind::String;
      a.string = *value;
    }
  } else if constexpr (std::is_same_v<T, plist::Value>) {
    a.kind = FormatArg::Kind::Object;
    a.object = &value;
  } else if constexpr (std::is_convertible_v<T, const char*>) {
    const char* s = value;
    if (s) {
      a.kind = FormatArg::Kind::String;
      a.string = s;
    }
  } else {
    static_assert(std::is_convertible_v<const T&, std::string_view>,
                  "NSLog arguments are strings, numbers, booleans, plist values or nullptr");
    a.kind = FormatArg::Kind::String;
    a.string = std::string_view(value);
  }
  return a;
}

std::string formatString(std::string_view format, std::span<const FormatArg> args);

// The process name written before each log line; the program's name by default.
void setProcessName(std::string name);
const std::string& processName();

// The clock the log's time stamps read (seconds since 1970): the host's
// unless set; a process on the device's virtual clock sets the device's date.
void setLogClock(double (*now)());

// Writes one log line "Mon dd hh:mm:ss process[pid]: text" (a newline added
// unless the text ends with one) to standard error and appends it, in one
// write, to the device's "/private/var/log/syslog" when that folder exists.
void logMessage(std::string_view text);

// Sees every logged text (without the time stamp) in this process, for tests
// and the simulator; an empty function removes the observer.
void setLogObserver(std::function<void(std::string_view text)> observer);

}  // namespace kg

template <class... A>
std::string NSStringWithFormat(std::string_view format, const A&... args) {
  const std::array<kg::FormatArg, sizeof...(A)> list{kg::formatArg(args)...};
  return kg::formatString(format, list);
}

template <class... A>
void NSLog(std::string_view format, const A&... args) {
  kg::logMessage(NSStringWithFormat(format, args...));
}

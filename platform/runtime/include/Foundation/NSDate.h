#pragma once
// Dates: points in wall-clock time, their default UTC description, their
// Gregorian calendar fields and the short time style of a locale.
#include <KGPropertyList/Plist.h>

#include <optional>
#include <string>
#include <string_view>

class NSDate {
 public:
  // The current wall-clock time. Under the virtual clock it is the real time
  // at the switch plus the virtual time passed since.
  static NSDate date();
  static NSDate dateWithTimeIntervalSince1970(double seconds) { return NSDate(seconds); }
  static NSDate dateWithPlistDate(const plist::Date& date) { return NSDate(date.unixTime()); }

  double timeIntervalSince1970() const { return secondsSince1970_; }
  plist::Date plistDate() const { return plist::Date::fromUnixTime(secondsSince1970_); }
  NSDate dateByAddingTimeInterval(double seconds) const {
    return NSDate(secondsSince1970_ + seconds);
  }
  // UTC, whole seconds rounded down: "2012-01-05 15:04:05 +0000".
  std::string description() const;

  bool operator==(const NSDate&) const = default;

 private:
  explicit NSDate(double secondsSince1970) : secondsSince1970_(secondsSince1970) {}
  double secondsSince1970_;
};

namespace kg {

// Gregorian calendar fields; weekday 1 is Sunday.
struct DateComponents {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, weekday = 0;
  bool operator==(const DateComponents&) const = default;
};

// In the time zone `utcOffsetSeconds` east of UTC, or the host's local time
// zone (TZ) when nothing is given.
DateComponents gregorianComponents(const NSDate& date,
                                   std::optional<int> utcOffsetSeconds = std::nullopt);

// The current locale identifier ("en_US", "de_DE"): from LC_ALL, LC_TIME or
// LANG, the first that is set and names a language; "en_US" otherwise (unset,
// "C", "POSIX").
std::string currentLocaleIdentifier();

// The short time style of a locale: "3:04 PM" (12-hour clock) for en_US and
// the other 12-hour English locales (en_CA, en_AU, en_NZ, en_PH, en_IN),
// "15:04" for every other locale.
std::string shortTimeString(const NSDate& date, std::string_view localeIdentifier,
                            std::optional<int> utcOffsetSeconds = std::nullopt);
// The same in the current locale and the host's time zone.
std::string shortTimeString(const NSDate& date);

}  // namespace kg

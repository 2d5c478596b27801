/*
 * Turns an instant into calendar fields and text. The formatters all go through brokenDown, which
 * picks either a fixed offset from UTC or the process's local time zone, and the text is then
 * built with snprintf in a stack buffer. Short times also depend on a locale identifier, taken
 * from the environment when the caller gives none.
 */
#include <Foundation/NSDate.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "ClockInternal.h"

namespace {

std::tm brokenDown(const NSDate& date, std::optional<int> utcOffsetSeconds) {
  // Rounds down rather than toward zero, so -0.5 becomes -1 and reads as 23:59:59 on the last day
  // of 1969.
  auto seconds = static_cast<std::time_t>(std::floor(date.timeIntervalSince1970()));
  std::tm fields{};
  if (utcOffsetSeconds) {
    // Shifting the instant and reading it as UTC gives the wall clock at that offset: 0 with 3600
    // becomes 01:00.
    seconds += *utcOffsetSeconds;
    gmtime_r(&seconds, &fields);
  } else {
    localtime_r(&seconds, &fields);
  }
  return fields;
}

bool usesTwelveHourClock(std::string_view locale) {
  for (std::string_view twelveHour : {"en", "en_US", "en_CA", "en_AU", "en_NZ", "en_PH", "en_IN"}) {
    // Whole identifiers are compared, so en_GB falls through to the 24-hour form.
    if (locale == twelveHour) return true;
  }
  return false;
}

}  // namespace

NSDate NSDate::date() {
  return NSDate(kg::clock::wallNow());
}

std::string NSDate::description() const {
  std::tm fields = brokenDown(*this, 0);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d +0000", fields.tm_year + 1900,
                fields.tm_mon + 1, fields.tm_mday, fields.tm_hour, fields.tm_min, fields.tm_sec);
  return text;
}

namespace kg {

DateComponents gregorianComponents(const NSDate& date, std::optional<int> utcOffsetSeconds) {
  std::tm fields = brokenDown(date, utcOffsetSeconds);
  // tm counts years from 1900, and months and weekdays from 0; here January is 1 and Sunday is 1.
  return DateComponents{fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday,    fields.tm_hour,
                        fields.tm_min,         fields.tm_sec,     fields.tm_wday + 1};
}

std::string currentLocaleIdentifier() {
  for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
    const char* value = std::getenv(variable);
    if (!value) continue;
    std::string_view name(value);
    // Cuts encoding and modifier: de_DE.UTF-8 becomes de_DE. Without either, find_first_of gives
    // npos and the name stays whole.
    name = name.substr(0, name.find_first_of(".@"));
    std::size_t letters = 0;
    while (letters < name.size() && std::islower(static_cast<unsigned char>(name[letters]))) {
      ++letters;
    }
    // Needs a lowercase language code of two or three letters, so C, POSIX and an empty value pass
    // on to the next variable.
    if (letters >= 2 && letters <= 3) return std::string(name);
  }
  return "en_US";
}

std::string shortTimeString(const NSDate& date, std::string_view localeIdentifier,
                            std::optional<int> utcOffsetSeconds) {
  DateComponents fields = gregorianComponents(date, utcOffsetSeconds);
  char text[32];
  if (usesTwelveHourClock(localeIdentifier)) {
    // Hours 0 and 12 both show as 12, and 13 shows as 1.
    int hour = fields.hour % 12 == 0 ? 12 : fields.hour % 12;
    std::snprintf(text, sizeof text, "%d:%02d %s", hour, fields.minute,
                  fields.hour < 12 ? "AM" : "PM");
  } else {
    std::snprintf(text, sizeof text, "%02d:%02d", fields.hour, fields.minute);
  }
  return text;
}

std::string shortTimeString(const NSDate& date) {
  return shortTimeString(date, currentLocaleIdentifier());
}

}  // namespace kg

/*
 * Gives 9:41 local time on the day of the given moment, leaving daylight saving to mktime.
 */
#include <KGDevice/VirtualDay.h>

namespace kg::device {

double virtualDayStart(std::time_t now) {
  std::tm tm{};
  ::localtime_r(&now, &tm);
  tm.tm_hour = 9;
  tm.tm_min = 41;
  tm.tm_sec = 0;
  tm.tm_isdst = -1;
  return static_cast<double>(std::mktime(&tm));
}

}  // namespace kg::device

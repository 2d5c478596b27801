#pragma once
// A device booted on the virtual clock starts its day at 9:41 AM local time,
// so that what it shows is the same on every run.
#include <ctime>

namespace kg::device {

// 9:41 AM local time on the day of `now`, in seconds since 1970.
double virtualDayStart(std::time_t now);

}  // namespace kg::device

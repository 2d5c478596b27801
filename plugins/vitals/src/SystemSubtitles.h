#pragma once
// What each Vitals row shows as its value, asked of the device afresh.
#include <string>

#include "TrafficTotals.h"

namespace kg::vitals {

// The interfaces' byte counters now; all zero when the list cannot be read.
TrafficTotals currentTraffic();

// The value of the row with this tag, as the row table gives it; an absent
// answer, the spacer and unknown tags give "".
std::string systemSubtitle(int tag);

}  // namespace kg::vitals

#pragma once
// What each Vitals row shows as its value: the device's fixed figures as read
// once, everything else from the device now or from the layout pass's reading.
#include <string>

#include "SystemReading.h"

namespace kg::vitals {

// The value of the row with this tag, as the row table gives it; an absent
// answer, the spacer and unknown tags give "".
std::string systemSubtitle(int tag, SystemReading& reading);

}  // namespace kg::vitals

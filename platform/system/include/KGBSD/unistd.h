#pragma once
// The device's host name and the load averages (see KGBSD/BSD.h).
#include <cstddef>

namespace kg::bsd {

// The profile's host name ("iPhone"); -1 with ENAMETOOLONG when it does not
// fit in `length` bytes with its NUL.
int gethostname(char* name, size_t length);
// Up to three load averages (1, 5 and 15 minutes) of the host; the number
// written, or -1 when they cannot be read.
int getloadavg(double loadavg[], int count);

}  // namespace kg::bsd

#pragma once
// The platform's interface address list as plain entries, read afresh: one
// walk answers every address, counter and link-level address a caller needs.
#include <NetworkFormats.h>

#include <optional>
#include <vector>

namespace kg::devinfo {

// Nothing when the list cannot be read.
std::optional<std::vector<InterfaceEntry>> readInterfaceList();

}  // namespace kg::devinfo

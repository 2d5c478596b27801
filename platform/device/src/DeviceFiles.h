#pragma once
#include <string>

namespace kg::device::detail {

// The host path of a device path under the current device root.
std::string hostPath(const std::string& devicePath);

}  // namespace kg::device::detail

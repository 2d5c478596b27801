#pragma once
// How many Darwin notification callbacks this process has run, so that a
// host can tell a pass of its loop that delivered one from a bare wake-up.
#include <cstdint>

namespace kg {

std::uint64_t darwinDeliveries();

}  // namespace kg

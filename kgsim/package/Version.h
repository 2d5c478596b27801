#pragma once
// Debian version numbers, compared as dpkg compares them:
// [epoch:]upstream[-revision], "~" before everything, even the end.
#include <string_view>

namespace kgsim::package {

// Negative, zero or positive as `a` is older than, the same as or newer than `b`.
int compareVersions(std::string_view a, std::string_view b);

}  // namespace kgsim::package

#pragma once
// Files kept by identity are kept only once their times lie well behind the
// clock; a test of keeping waits for that, within a bound.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace kg::testing {

::testing::AssertionResult waitUntilSettled(const std::vector<std::filesystem::path>& hostPaths);

}  // namespace kg::testing

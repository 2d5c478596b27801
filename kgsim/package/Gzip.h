#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace kgsim::package {

// The bytes of a gzip stream (one or more members), at most `limit` of them.
// Throws PackageError for damaged, truncated or oversized data.
std::string gunzip(std::string_view compressed, size_t limit);

bool looksGzipped(std::string_view bytes);

}  // namespace kgsim::package

#pragma once
// Pictures a test makes are kept for a person to look at when
// KG_KEEP_SNAPSHOTS names a folder (made when missing): the file is copied
// there under its own name. Without the variable nothing happens.
#include <filesystem>

namespace kg::testing {

void keepSnapshot(const std::filesystem::path& file);

}  // namespace kg::testing

#pragma once
// The device root's folder, kept open per root for the calls that walk below it.
#include <filesystem>

namespace kg::device::detail {

// The open folder of `root`, checked with one stat against the folder the
// root names now; -1 when it is not a folder.
int rootFolder(const std::filesystem::path& root);

}  // namespace kg::device::detail

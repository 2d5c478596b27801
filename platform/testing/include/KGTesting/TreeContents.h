#pragma once
// Everything below a folder, to compare before and after: each path (as
// "/relative/path") with its mode and the digest of its bytes or its target.
#include <filesystem>
#include <map>
#include <string>

namespace kg::testing {

std::map<std::string, std::string> treeContents(const std::filesystem::path& folder);

}  // namespace kg::testing

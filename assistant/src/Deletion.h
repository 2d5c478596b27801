#pragma once
#include <filesystem>
#include <optional>
#include <string_view>

namespace kg::assistant {

// The host path of the item a device path names when it is a direct entry of
// the Plugins folder once ".." and the links of its folders are resolved; the
// last component itself is not followed.
std::optional<std::filesystem::path> pluginsFolderEntry(std::string_view devicePath);

// Answers the delete notification: removes the item that kTempDeleteDirectoryPath
// names, if it is a direct entry of the Plugins folder (a link there is removed
// itself, not its target), and logs why when it cannot.
void deletePlugin();

}  // namespace kg::assistant

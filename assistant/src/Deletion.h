#pragma once
#include <string_view>

namespace kg::assistant {

// True when the device path lies strictly inside the support folder once ".."
// and symbolic links (the last component's too) are resolved.
bool isInsidePluginArea(std::string_view devicePath);

// Answers the delete notification: removes the item that kTempDeleteDirectoryPath
// names, if it lies inside the plugin area, and logs why when it cannot.
void deletePlugin();

}  // namespace kg::assistant

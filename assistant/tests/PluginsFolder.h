#pragma once
// Lays out the Plugins folder so that the file system lists it in a wanted order.
#include <Foundation/NSFileManager.h>
#include <Shared/Paths.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kg::testing {

inline void createPluginEntry(const std::filesystem::path& folder, const std::string& entry) {
  if (entry.ends_with(".bundle")) {
    std::filesystem::create_directories(folder / entry);
    std::ofstream(folder / entry / "Info.plist") << "<plist><dict/></plist>";
  } else {
    std::ofstream(folder / entry) << "";
  }
}

// Creates the entries in the Plugins folder under `hostFolder`, in creation order
// or its reverse, whichever the listing gives as `listing`. False when neither
// does (a file system that orders entries by hash).
inline bool makePluginsFolderListedAs(const std::filesystem::path& hostFolder,
                                      const std::vector<std::string>& listing) {
  for (bool reversed : {false, true}) {
    std::filesystem::remove_all(hostFolder);
    std::filesystem::create_directories(hostFolder);
    auto creation = listing;
    if (reversed) std::reverse(creation.begin(), creation.end());
    for (const auto& entry : creation) createPluginEntry(hostFolder, entry);
    if (NSFileManager::defaultManager().contentsOfDirectoryAtPath(shared::pluginsFolder()) ==
        listing) {
      return true;
    }
  }
  return false;
}

}  // namespace kg::testing

/*
 * Maps each entry below a folder to its mode and its link target or content hash, so that two
 * trees can be compared as maps.
 */
#include <KGTesting/TreeContents.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <iterator>

namespace kg::testing {

namespace fs = std::filesystem;

std::map<std::string, std::string> treeContents(const fs::path& folder) {
  std::map<std::string, std::string> all;
  for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator();
       ++it) {
    // lstat gives a link's own mode, not its target's.
    struct stat st {};
    ::lstat(it->path().c_str(), &st);
    std::string kind = std::to_string(st.st_mode) + " ";
    // Links are tested first because is_regular_file follows them.
    if (it->is_symlink()) {
      kind += "-> " + fs::read_symlink(it->path()).string();
    } else if (it->is_regular_file()) {
      std::ifstream in(it->path(), std::ios::binary);
      kind += std::to_string(
          std::hash<std::string>()(std::string(std::istreambuf_iterator<char>(in), {})));
    }
    all["/" + fs::relative(it->path(), folder).string()] = kind;
  }
  return all;
}

}  // namespace kg::testing

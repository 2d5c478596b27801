#pragma once
// The members of a Unix ar archive, the outer layer of a ".deb".
#include <string>
#include <string_view>
#include <vector>

namespace kgsim::package {

struct ArMember {
  std::string name;       // without the padding and the trailing "/"
  std::string_view data;  // inside the archive's bytes
};

// Throws PackageError for anything that is not a whole, well-formed archive.
std::vector<ArMember> readArArchive(std::string_view bytes);

}  // namespace kgsim::package

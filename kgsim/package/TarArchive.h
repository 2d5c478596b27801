#pragma once
// The entries of a tar archive (POSIX ustar, with the GNU long-name and pax
// extensions that package builders write).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kgsim::package {

struct TarEntry {
  enum class Type { File, Folder, SymbolicLink, HardLink, Other };
  std::string name;  // as stored, e.g. "./Library/Themes/"
  Type type = Type::File;
  std::uint32_t mode = 0;
  std::string linkTarget;  // for links
  std::string_view data;   // for files, inside the archive's bytes
};

// Throws PackageError for a damaged or truncated archive.
std::vector<TarEntry> readTarArchive(std::string_view bytes);

}  // namespace kgsim::package

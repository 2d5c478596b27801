#pragma once
// A ".deb" read whole: its control stanza and the entries of its data archive.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ControlFile.h"
#include "TarArchive.h"

namespace kgsim::package {

// Larger packages are refused before they are read or unpacked.
inline constexpr size_t kMaxPackageBytes = 256u << 20;
inline constexpr size_t kMaxUnpackedBytes = 1024u << 20;

struct DebPackage {
  Stanza control;
  std::string name;     // its Package field
  std::string version;  // its Version field
  std::vector<TarEntry> entries;
  // Its maintainer scripts, which kgsim never runs.
  std::vector<std::string> scripts;
  // The bytes the entries point into.
  std::vector<std::unique_ptr<std::string>> storage;
};

// Throws PackageError: not an archive, truncated, a member compressed in a
// way kgsim does not read, or a control file without a valid Package or Version.
DebPackage readDebPackage(std::string bytes);
DebPackage readDebPackageFile(const std::filesystem::path& file);

// Debian's rules: lower-case letters, digits, "+", "-", "." and two or more
// characters, the first a letter or digit.
bool validPackageName(std::string_view name);

}  // namespace kgsim::package

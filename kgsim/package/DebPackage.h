#pragma once
// A ".deb" read through libarchive: its control stanza, its conffiles and the
// entries of its data archive. Entries are read as headers first; their bytes
// are streamed out later, one file at a time, so a package never unpacks into
// memory.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ControlFile.h"

namespace kgsim::package {

// Larger packages are refused before they are unpacked.
inline constexpr std::uint64_t kMaxPackageBytes = 256u << 20;
inline constexpr std::uint64_t kMaxUnpackedBytes = 512u << 20;
inline constexpr std::size_t kMaxMembers = 250000;
inline constexpr std::uint64_t kMaxControlBytes = 8u << 20;

struct TarEntry {
  enum class Type { File, Folder, SymbolicLink, HardLink, Other };
  std::string name;  // as stored, e.g. "./Library/Themes/"
  Type type = Type::File;
  std::uint32_t mode = 0;
  std::string linkTarget;  // for links
  std::uint64_t size = 0;  // for files
};

struct DebPackage {
  Stanza control;
  std::string name;     // its Package field
  std::string version;  // its Version field
  std::vector<TarEntry> entries;
  std::uint64_t unpackedBytes = 0;  // what its files hold together
  // Its maintainer scripts, which kgsim never runs.
  std::vector<std::string> scripts;
  // The device paths its "conffiles" names.
  std::vector<std::string> conffiles;
  // The whole ".deb", which the data is streamed from.
  std::shared_ptr<const std::string> bytes;
};

// Throws PackageError: not an archive, truncated, a member compressed in a
// way kgsim does not read, too large, or a control file without a valid
// Package or Version.
DebPackage readDebPackage(std::string bytes);
DebPackage readDebPackageFile(const std::filesystem::path& file);

// Reads at most `size` bytes of the current file into `buffer`; 0 at its end.
using ReadData = std::function<std::size_t(char* buffer, std::size_t size)>;
// Calls `file` for each file entry, in order, with its index in `entries` and
// a reader of its bytes. Throws PackageError for damaged data.
void readDataFiles(const DebPackage& package,
                   const std::function<void(std::size_t index, const ReadData& read)>& file);

// Debian's rules: lower-case letters, digits, "+", "-", "." and two or more
// characters, the first a letter or digit.
bool validPackageName(std::string_view name);

}  // namespace kgsim::package

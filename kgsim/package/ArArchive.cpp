/*
 * Splits an ar archive held in memory into its members, stepping from one 60-byte header over its
 * data to the next. Any damage throws PackageError, so a caller never gets a partial list.
 */
#include "ArArchive.h"

#include "PackageError.h"

namespace kgsim::package {
namespace {

constexpr std::string_view kMagic = "!<arch>\n";
constexpr size_t kHeaderSize = 60;

std::string_view trimmed(std::string_view field) {
  while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
  return field;
}

size_t decimal(std::string_view field) {
  field = trimmed(field);
  // Ten digits is the full width of the size field; a blank one is refused.
  if (field.empty() || field.size() > 10) throw PackageError("an ar member has no valid size");
  size_t value = 0;
  for (char c : field) {
    if (c < '0' || c > '9') throw PackageError("an ar member has no valid size");
    value = value * 10 + static_cast<size_t>(c - '0');
  }
  return value;
}

}  // namespace

std::vector<ArMember> readArArchive(std::string_view bytes) {
  if (!bytes.starts_with(kMagic)) throw PackageError("it is not an ar archive");
  std::vector<ArMember> members;
  size_t at = kMagic.size();
  while (at < bytes.size()) {
    if (bytes.size() - at < kHeaderSize) throw PackageError("the archive is truncated");
    std::string_view header = bytes.substr(at, kHeaderSize);
    if (header.substr(58, 2) != "`\n") throw PackageError("an ar member header is damaged");
    std::string_view name = trimmed(header.substr(0, 16));
    // Some archivers end names with a slash. A lone slash is kept here and refused below.
    if (name.ends_with('/') && name.size() > 1) name.remove_suffix(1);
    if (name.empty() || name.starts_with("#1/") || name.starts_with('/')) {
      throw PackageError("an ar member has a name kgsim does not read");
    }
    size_t size = decimal(header.substr(48, 10));
    at += kHeaderSize;
    // Comparing with what remains, rather than adding size to at, cannot overflow.
    if (size > bytes.size() - at) throw PackageError("the archive is truncated");
    members.push_back({std::string(name), bytes.substr(at, size)});
    // A size of 5 advances by 6. If the last member lacks its padding byte, at passes the end and
    // the loop stops.
    at += size + (size % 2);  // members start on even offsets
  }
  return members;
}

}  // namespace kgsim::package

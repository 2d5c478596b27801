/*
 * Reads a package in one forward pass over its ar archive: the format marker, then the control
 * member, then the headers of the data member. The outer archive cannot go back, so the members
 * must come in that order, and each inner tar reader has to be finished before the outer one moves
 * on. Size and count limits are applied as the reading goes, not at its end. readDataFiles() later
 * opens the kept bytes afresh and walks the data member again, pairing its entries by position
 * with those recorded the first time.
 */
#include "DebPackage.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>

#include "Archive.h"
#include "ArchiveLibrary.h"
#include "PackageError.h"

namespace kgsim::package {
namespace {

// The suffixes after ".tar"; the empty one is an uncompressed tar. The others match the filters
// that Archive's tar constructor turns on, so the two lists must change together.
constexpr const char* kCompressions[] = {"", ".gz", ".xz", ".lzma", ".zst", ".bz2"};

bool isTarMember(std::string_view name, std::string_view base) {
  if (!name.starts_with(base) || !name.substr(base.size()).starts_with(".tar")) return false;
  // The 4 is the length of ".tar": "data.tar.xz" with the base "data" leaves ".xz", found in the
  // list, while "data.tar.foo" leaves ".foo", which is not.
  std::string_view compression = name.substr(base.size() + 4);
  return std::find(std::begin(kCompressions), std::end(kCompressions), compression) !=
         std::end(kCompressions);
}

// Moves `outer` to its member `base`.tar[.COMPRESSION].
void seekMember(Archive& outer, std::string_view base) {
  // Starts after the current member and stops with the match as the current one, ready for an
  // inner Archive. Members passed on the way cannot be reached again through `outer`.
  while (archive_entry* entry = outer.next()) {
    std::string name =
        archiveLibrary().entry_pathname(entry) ? archiveLibrary().entry_pathname(entry) : "";
    if (isTarMember(name, base)) return;
    if (name.starts_with(std::string(base) + ".tar")) {
      throw PackageError("its member " + name +
                         " is compressed in a way kgsim does not read (it reads tar plain or "
                         "compressed with gzip, xz, lzma, zstd or bzip2)");
    }
  }
  throw PackageError("it has no " + std::string(base) + " member");
}

std::string pathOf(archive_entry* entry) {
  const char* name = archiveLibrary().entry_pathname(entry);
  if (!name) throw PackageError("a member's name cannot be read");
  return name;
}

TarEntry entryOf(archive_entry* entry) {
  TarEntry out;
  out.name = pathOf(entry);
  out.mode = static_cast<std::uint32_t>(archiveLibrary().entry_perm(entry));
  // libarchive reports a hard link as a file with a link target.
  if (const char* hard = archiveLibrary().entry_hardlink(entry)) {
    out.type = TarEntry::Type::HardLink;
    out.linkTarget = hard;
    // Returns before the type switch, so a hard link keeps size 0 and adds nothing to
    // unpackedBytes.
    return out;
  }
  switch (archiveLibrary().entry_filetype(entry)) {
    case AE_IFREG:
      out.type = TarEntry::Type::File;
      // A negative size is raised to 0 first; cast as it is, it would become a huge unsigned
      // number.
      out.size =
          static_cast<std::uint64_t>(std::max<la_int64_t>(0, archiveLibrary().entry_size(entry)));
      break;
    case AE_IFDIR:
      out.type = TarEntry::Type::Folder;
      break;
    case AE_IFLNK: {
      out.type = TarEntry::Type::SymbolicLink;
      const char* target = archiveLibrary().entry_symlink(entry);
      out.linkTarget = target ? target : "";
      break;
    }
    default:
      out.type = TarEntry::Type::Other;
  }
  return out;
}

std::string megabytes(std::uint64_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1 << 20));
  return text;
}

// One absolute path a line; dpkg's flags after it ("remove-on-upgrade") are
// not kept.
void readConffiles(std::string_view text, DebPackage& package) {
  while (!text.empty()) {
    std::string_view line = text.substr(0, text.find('\n'));
    // The last line may lack its newline, and then line.size() + 1 is one more than what is left;
    // remove_prefix() must not be given more than the view holds.
    text.remove_prefix(std::min(text.size(), line.size() + 1));
    // Cutting at "\r" as well lets files with CRLF line ends through. A line that begins with a
    // space becomes empty and is skipped.
    line = line.substr(0, line.find_first_of(" \t\r"));
    if (line.empty()) continue;
    if (line.front() != '/') {
      throw PackageError("its conffiles names " + std::string(line) +
                         ", which is no absolute path");
    }
    package.conffiles.emplace_back(line);
  }
}

// Collects what the control tar holds in whatever order its files come, and parses the control
// text once the walk is over. Scripts are noted by name alone, though their bytes still count
// towards the limit.
void readControl(Archive& outer, DebPackage& package) {
  seekMember(outer, "control");
  Archive tar(outer);
  std::optional<std::string> controlText;
  std::uint64_t total = 0;
  while (archive_entry* entry = tar.next()) {
    if (archiveLibrary().entry_filetype(entry) != AE_IFREG) continue;
    std::string name = pathOf(entry);
    if (name.starts_with("./")) name.erase(0, 2);
    // The files share one budget: after one of 3 MB, the next may hold 5 of the 8 MB. readAll()
    // throws beyond what it is given, so `total` cannot pass kMaxControlBytes and the subtraction
    // cannot wrap.
    std::string data = tar.readAll(kMaxControlBytes - total, "control member");
    total += data.size();
    if (name == "control") controlText = std::move(data);
    if (name == "conffiles") readConffiles(data, package);
    for (const char* script : {"preinst", "postinst", "prerm", "postrm"}) {
      if (name == script) package.scripts.emplace_back(name);
    }
  }
  if (!controlText) throw PackageError("it has no control file");
  std::vector<Stanza> stanzas = parseStanzas(*controlText);
  // An empty control file gives no stanza and is refused here too.
  if (stanzas.size() != 1) throw PackageError("its control file does not hold exactly one stanza");
  package.control = std::move(stanzas.front());
}

// Checks the characters alone, not how epoch, version and revision are arranged.
bool validVersion(std::string_view version) {
  return !version.empty() && std::all_of(version.begin(), version.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
           c == '+' || c == '~' || c == ':' || c == '-';
  });
}

void checkNameAndVersion(DebPackage& package) {
  auto name = package.control.get("Package");
  auto version = package.control.get("Version");
  if (!name || name->empty()) throw PackageError("its control file has no Package field");
  if (!version || version->empty()) throw PackageError("its control file has no Version field");
  if (!validPackageName(*name)) {
    throw PackageError("its Package field \"" + *name + "\" is not a valid package name");
  }
  if (!validVersion(*version)) {
    throw PackageError("its Version field \"" + *version + "\" is not a valid version");
  }
  package.name = *name;
  package.version = *version;
}

void readEntries(Archive& outer, DebPackage& package) {
  seekMember(outer, "data");
  Archive tar(outer);
  while (archive_entry* entry = tar.next()) {
    // Tested before the entry is added, so exactly kMaxMembers entries are still accepted.
    if (package.entries.size() == kMaxMembers) {
      throw PackageError("it holds more than the " + std::to_string(kMaxMembers) +
                         " members kgsim accepts");
    }
    package.entries.push_back(entryOf(entry));
    package.unpackedBytes += package.entries.back().size;
    // The sum cannot wrap: before each addition it is at most kMaxUnpackedBytes, and a single size
    // fits in a signed 64-bit number.
    if (package.unpackedBytes > kMaxUnpackedBytes) {
      throw PackageError("it unpacks to more than " + megabytes(package.unpackedBytes) +
                         ", and kgsim accepts at most " + megabytes(kMaxUnpackedBytes));
    }
  }
}

}  // namespace

bool validPackageName(std::string_view name) {
  // Comes first because front() on an empty view is undefined.
  if (name.size() < 2) return false;
  auto plain = [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); };
  return plain(name.front()) && std::all_of(name.begin(), name.end(), [&](char c) {
           return plain(c) || c == '+' || c == '-' || c == '.';
         });
}

DebPackage readDebPackage(std::string bytes) {
  if (bytes.size() > kMaxPackageBytes) {
    throw PackageError("it is " + megabytes(bytes.size()) + ", larger than the " +
                       megabytes(kMaxPackageBytes) + " kgsim accepts");
  }
  if (!bytes.starts_with("!<arch>\n")) throw PackageError("it is not an ar archive");
  DebPackage package;
  package.bytes = std::make_shared<const std::string>(std::move(bytes));
  // Reads from the shared string, not from the argument, which has been moved from. The string
  // stays at its address however often the DebPackage is moved or copied.
  Archive outer(*package.bytes);
  archive_entry* first = outer.next();
  // libarchive takes a first header cut short for the archive's end.
  if (!first && package.bytes->size() > 8) throw PackageError("the archive is truncated");
  std::string version;
  // The file is a short version line such as "2.0\n", so 64 bytes are plenty. An archive without
  // members leaves `version` empty and fails the next test.
  if (first && pathOf(first) == "debian-binary") version = outer.readAll(64, "debian-binary");
  if (!version.starts_with("2.")) {
    throw PackageError("it is not a Debian package (no debian-binary of format 2.x first)");
  }
  readControl(outer, package);
  checkNameAndVersion(package);
  readEntries(outer, package);
  return package;
}

DebPackage readDebPackageFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw PackageError("it cannot be opened");
  in.seekg(0, std::ios::end);
  auto size = in.tellg();
  if (size < 0) throw PackageError("it cannot be read");
  // Checked before the buffer is allocated, so an oversized file costs no memory.
  if (static_cast<std::uint64_t>(size) > kMaxPackageBytes) {
    throw PackageError("it is " + megabytes(static_cast<std::uint64_t>(size)) +
                       ", larger than the " + megabytes(kMaxPackageBytes) + " kgsim accepts");
  }
  std::string bytes(static_cast<size_t>(size), '\0');
  in.seekg(0);
  in.read(bytes.data(), size);
  // A read that ends early sets the stream's fail state, so a file that shrank after it was
  // measured is refused.
  if (!in) throw PackageError("it cannot be read");
  return readDebPackage(std::move(bytes));
}

void readDataFiles(const DebPackage& package,
                   const std::function<void(std::size_t, const ReadData&)>& file) {
  Archive outer(*package.bytes);
  seekMember(outer, "data");
  Archive tar(outer);
  // Refers to the local `tar`, so `file` must use the reader during its own call and not keep a
  // copy.
  ReadData read = [&](char* buffer, std::size_t size) { return tar.read(buffer, size); };
  // `index` counts folders and links as well, as readEntries() did, which keeps it in step with
  // `entries`. next() passes over whatever `file` left unread.
  for (std::size_t index = 0; tar.next(); ++index) {
    if (index >= package.entries.size()) throw PackageError("its data changed while it was read");
    if (package.entries[index].type == TarEntry::Type::File) file(index, read);
  }
}

}  // namespace kgsim::package

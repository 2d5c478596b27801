/*
 * Walks a tar archive block by block and turns its headers into TarEntry values. Each header is
 * checked by its checksum before its fields are used, and then its data is stepped over in whole
 * blocks. Long names and link targets arrive in headers of their own, which make no entry but are
 * held for the next real one. The walk ends at the first block of zeros; running out of bytes
 * before that is an error.
 */
#include "TarArchive.h"

#include <optional>

#include "PackageError.h"

namespace kgsim::package {
namespace {

constexpr size_t kBlock = 512;
constexpr size_t kMaxEntries = 100000;

std::string_view cString(std::string_view field) {
  auto end = field.find('\0');
  return end == std::string_view::npos ? field : field.substr(0, end);
}

// Takes leading spaces, octal digits, then nothing but spaces or NULs to the field's end; a field
// without a digit is refused. "0000644" gives 420.
std::uint64_t octal(std::string_view field, const char* what) {
  size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  std::uint64_t value = 0;
  bool any = false;
  for (; i < field.size() && field[i] >= '0' && field[i] <= '7'; ++i) {
    // Tested before multiplying, as a value above UINT64_MAX / 8 would lose its top bits.
    if (value > (UINT64_MAX >> 3))
      throw PackageError(std::string("a tar ") + what + " is too large");
    value = value * 8 + static_cast<std::uint64_t>(field[i] - '0');
    any = true;
  }
  for (; i < field.size(); ++i) {
    if (field[i] != ' ' && field[i] != '\0') {
      throw PackageError(std::string("a tar header has no valid ") + what);
    }
  }
  if (!any) throw PackageError(std::string("a tar header has no valid ") + what);
  return value;
}

bool checksumHolds(std::string_view header) {
  std::uint64_t stored = octal(header.substr(148, 8), "checksum");
  std::uint64_t sum = 0;
  for (size_t i = 0; i < kBlock; ++i) {
    // The checksum's own eight bytes count as spaces, as they did when the sum was taken.
    sum += (i >= 148 && i < 156) ? ' ' : static_cast<unsigned char>(header[i]);
  }
  return sum == stored;
}

bool allZero(std::string_view block) {
  return block.find_first_not_of('\0') == std::string_view::npos;
}

// The "path" and "linkpath" records of a pax extended header.
void readPax(std::string_view data, std::optional<std::string>& path,
             std::optional<std::string>& linkPath) {
  while (!data.empty()) {
    auto space = data.find(' ');
    if (space == std::string_view::npos || space == 0 || space > 20) {
      throw PackageError("a pax header is damaged");
    }
    size_t length = 0;
    for (char c : data.substr(0, space)) {
      if (c < '0' || c > '9') throw PackageError("a pax header is damaged");
      length = length * 10 + static_cast<size_t>(c - '0');
    }
    // The length covers the whole record, its own digits and the newline included. "12 path=a/b"
    // and its newline have the space at 2, so the record is 12 - 2 - 2 = 8 characters, "path=a/b".
    // A length too small for this would make that subtraction wrap.
    if (length <= space + 1 || length > data.size() || data[length - 1] != '\n') {
      throw PackageError("a pax header is damaged");
    }
    std::string_view record = data.substr(space + 1, length - space - 2);
    auto equals = record.find('=');
    if (equals == std::string_view::npos) throw PackageError("a pax header is damaged");
    std::string_view key = record.substr(0, equals);
    std::string value(record.substr(equals + 1));
    if (key == "path") path = value;
    if (key == "linkpath") linkPath = value;
    data.remove_prefix(length);
  }
}

TarEntry::Type typeOf(char flag) {
  switch (flag) {
    case '0':
    case '\0':
    case '7':
      return TarEntry::Type::File;
    case '5':
      return TarEntry::Type::Folder;
    case '2':
      return TarEntry::Type::SymbolicLink;
    case '1':
      return TarEntry::Type::HardLink;
    default:
      return TarEntry::Type::Other;
  }
}

}  // namespace

std::vector<TarEntry> readTarArchive(std::string_view bytes) {
  std::vector<TarEntry> entries;
  std::optional<std::string> longName, longLink;
  size_t at = 0;
  for (;;) {
    // The position never passes the end of the bytes, so the subtraction cannot wrap.
    if (bytes.size() - at < kBlock) throw PackageError("the tar archive is truncated");
    std::string_view header = bytes.substr(at, kBlock);
    at += kBlock;
    if (allZero(header)) return entries;  // the end marker
    if (!checksumHolds(header)) throw PackageError("a tar header is damaged");
    std::uint64_t size = octal(header.substr(124, 12), "size");
    // Compared with what is left before the cast and the rounding, so that neither can overflow.
    if (size > bytes.size() - at) throw PackageError("the tar archive is truncated");
    std::string_view data = bytes.substr(at, static_cast<size_t>(size));
    // Data is padded to whole blocks: 700 bytes advance by 1211 / 512 * 512 = 1024.
    at += static_cast<size_t>((size + kBlock - 1) / kBlock * kBlock);
    // The last data may lack its padding; the clamp keeps the position within the bytes.
    if (at > bytes.size()) at = bytes.size();
    char flag = header[156];
    // The data of these GNU headers is the next entry's long name (L) or long link target (K).
    if (flag == 'L' || flag == 'K') {
      (flag == 'L' ? longName : longLink) = std::string(cString(data));
      continue;
    }
    if (flag == 'x') {
      readPax(data, longName, longLink);
      continue;
    }
    if (flag == 'g') continue;
    // Headers that only carry names or pax records are not counted.
    if (entries.size() == kMaxEntries) throw PackageError("the tar archive has too many entries");
    TarEntry entry;
    entry.type = typeOf(flag);
    entry.mode = static_cast<std::uint32_t>(octal(header.substr(100, 8), "mode") & 07777);
    std::string name(cString(header.substr(0, 100)));
    // GNU headers have a space after "ustar" and put other fields where the prefix would be, so
    // the NUL has to be tested too.
    if (header.substr(257, 5) == "ustar" && header[262] == '\0') {
      std::string prefix(cString(header.substr(345, 155)));
      if (!prefix.empty()) name = prefix + "/" + name;
    }
    entry.name = longName ? *longName : name;
    entry.linkTarget = longLink ? *longLink : std::string(cString(header.substr(157, 100)));
    if (entry.type == TarEntry::Type::File) entry.data = data;
    // A held name belongs to one entry; left set, it would also rename the next.
    longName.reset();
    longLink.reset();
    entries.push_back(std::move(entry));
  }
}

}  // namespace kgsim::package

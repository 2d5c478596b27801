/*
 * Builds Debian packages entirely in memory: debPackage puts the control text and the data items
 * into two tar archives, gzips each and wraps them with the format marker in an ar archive. Names,
 * link targets and modes go from a TarItem into the tar header without any check, so a test can
 * describe entries that should be refused. The functions share no state and hand their bytes on as
 * strings, so a test can also build or alter a single layer before wrapping it in the next. A
 * libarchive failure surfaces as std::runtime_error.
 */
#pragma once
// Writes small ".deb" files for the package tests, including ones no package
// builder would make (absolute or ".." names, links out of the root).
#include <archive.h>
#include <archive_entry.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kgsim::testing {

struct TarItem {
  TarItem(std::string name, char type = '0', std::string data = "", std::string link = "",
          unsigned mode = 0644)
      : name(std::move(name)),
        type(type),
        data(std::move(data)),
        link(std::move(link)),
        mode(mode) {}
  std::string name;
  char type;  // '0' file, '5' folder, '2' symbolic link, '1' hard link
  // Written after the header whatever the type is, so folders and links should leave it empty.
  std::string data;
  // Target of a '1' or '2' entry; tarHeader cuts it at 100 characters, and no long-link entry is
  // written for it.
  std::string link;
  unsigned mode;
};

// Writes width - 1 zero-padded octal digits and leaves the field's last byte alone, which in a
// fresh header is the closing NUL. Mode 0644 in a field of 8 becomes "0000644". The value must fit
// in width - 1 digits, since just that many characters are copied.
inline void putOctal(std::string& header, size_t at, size_t width, unsigned long long value) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%0*llo", static_cast<int>(width - 1), value);
  header.replace(at, width - 1, digits, width - 1);
}

inline std::string tarHeader(const std::string& name, char type, size_t size,
                             const std::string& link, unsigned mode) {
  std::string header(512, '\0');
  header.replace(0, std::min<size_t>(name.size(), 100), name.substr(0, 100));
  putOctal(header, 100, 8, mode);
  putOctal(header, 108, 8, 0);
  putOctal(header, 116, 8, 0);
  putOctal(header, 124, 12, size);
  putOctal(header, 136, 12, 0);
  header[156] = type;
  header.replace(157, std::min<size_t>(link.size(), 100), link.substr(0, 100));
  // The length is given because a string built from the bare literal would end before the NUL that
  // belongs to the field.
  header.replace(257, 6, std::string("ustar\0", 6));
  header.replace(263, 2, "00");
  // The checksum counts its own field as eight spaces, so the blanks go in first and every other
  // field must be set before the sum is taken.
  header.replace(148, 8, "        ");
  unsigned sum = 0;
  for (unsigned char c : header) sum += c;
  // Six digits are enough: 512 bytes of 255 add up to 130560, which is 377000 in octal. snprintf
  // puts its NUL at offset 154, and the next line puts back the space that ends the field.
  std::snprintf(header.data() + 148, 8, "%06o", sum);
  header[155] = ' ';
  return header;
}

// The outer modulo keeps a full block from gaining an empty one: a length of 513 gets 511 bytes, a
// length of 512 gets none.
inline void padTo512(std::string& out) {
  out.append((512 - out.size() % 512) % 512, '\0');
}

// A tar archive; names over 100 characters get a GNU long-name entry.
inline std::string tarArchive(const std::vector<TarItem>& items) {
  std::string out;
  for (const TarItem& item : items) {
    if (item.name.size() > 100) {
      // The long name travels as the data of this extra entry, its size counting the closing NUL.
      // It applies to the header that follows, whose own name field holds just the first 100
      // characters.
      out += tarHeader("././@LongLink", 'L', item.name.size() + 1, "", 0);
      out += item.name + '\0';
      padTo512(out);
    }
    out += tarHeader(item.name, item.type, item.data.size(), item.link, item.mode);
    out += item.data;
    padTo512(out);
  }
  // Two zero blocks of 512 bytes mark the end of a tar archive.
  return out + std::string(1024, '\0');
}

// `data` compressed with libarchive's filter `filter` (ARCHIVE_FILTER_GZIP,
// _XZ, _ZSTD, _BZIP2, ...).
inline std::string compressed(std::string_view data, int filter) {
  std::string out;
  archive* a = archive_write_new();
  // Returning the full size tells libarchive that all the bytes were taken.
  auto append = [](archive*, void* client, const void* bytes, size_t size) -> la_ssize_t {
    static_cast<std::string*>(client)->append(static_cast<const char*>(bytes), size);
    return static_cast<la_ssize_t>(size);
  };
  archive_entry* entry = archive_entry_new();
  archive_entry_set_pathname(entry, "data");
  archive_entry_set_filetype(entry, AE_IFREG);
  archive_entry_set_size(entry, static_cast<la_int64_t>(data.size()));
  // The raw format adds no container, so the output is the bare compressed stream, and a last
  // block of 1 byte keeps it from being padded. The chain stops at the first call that fails.
  bool ok = archive_write_add_filter(a, filter) == ARCHIVE_OK &&
            archive_write_set_format_raw(a) == ARCHIVE_OK &&
            archive_write_set_bytes_in_last_block(a, 1) == ARCHIVE_OK &&
            archive_write_open(a, &out, nullptr, append, nullptr) == ARCHIVE_OK &&
            archive_write_header(a, entry) == ARCHIVE_OK &&
            archive_write_data(a, data.data(), data.size()) == static_cast<la_ssize_t>(data.size());
  // Closing flushes what the filter still holds into `out`. The call stands left of && so that it
  // also runs after an earlier failure.
  ok = archive_write_close(a) == ARCHIVE_OK && ok;
  archive_entry_free(entry);
  archive_write_free(a);
  if (!ok) throw std::runtime_error("libarchive cannot compress the test data");
  return out;
}

inline std::string gzip(std::string_view data) {
  return compressed(data, ARCHIVE_FILTER_GZIP);
}

// A member header is 60 bytes (16 + 12 + 6 + 6 + 8 + 10 + 2), and the 61st byte of the buffer
// takes snprintf's NUL. A name must fit in 16 characters, or it pushes the later fields out of
// place.
inline std::string arArchive(const std::vector<std::pair<std::string, std::string>>& members) {
  std::string out = "!<arch>\n";
  for (const auto& [name, data] : members) {
    char header[61];
    std::snprintf(header, sizeof header, "%-16s%-12d%-6d%-6d%-8s%-10zu`\n", name.c_str(), 0, 0, 0,
                  "100644", data.size());
    out.append(header, 60);
    out += data;
    // Members start at even offsets; the filler newline is not counted in the size field.
    if (data.size() % 2) out += '\n';
  }
  return out;
}

// The order of the members is part of the format: the version marker first, then control, then
// data. The items of moreControl follow the control file in the same archive.
inline std::string debPackage(const std::string& control, const std::vector<TarItem>& data,
                              const std::vector<TarItem>& moreControl = {}) {
  std::vector<TarItem> controlItems{{"./control", '0', control}};
  controlItems.insert(controlItems.end(), moreControl.begin(), moreControl.end());
  return arArchive({{"debian-binary", "2.0\n"},
                    {"control.tar.gz", gzip(tarArchive(controlItems))},
                    {"data.tar.gz", gzip(tarArchive(data))}});
}

inline std::string controlFor(const std::string& name, const std::string& version = "1.0") {
  return "Package: " + name + "\nName: " + name + "\nVersion: " + version +
         "\nArchitecture: iphoneos-arm\nDescription: a test package\n";
}

}  // namespace kgsim::testing

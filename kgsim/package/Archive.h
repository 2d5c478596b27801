#pragma once
// The two layers of a ".deb" through libarchive: the outer ar archive and the
// tar archives inside it, compressed with gzip, xz, lzma, zstd, bzip2 or not
// at all. Only libarchive's own decoders are used, never an outside program.
#include <archive.h>
#include <archive_entry.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace kgsim::package {

class Archive {
 public:
  // The ar archive in `bytes`, which must outlive it.
  explicit Archive(std::string_view bytes);
  // The tar archive that is the data of `outer`'s current member; `outer`
  // must outlive it and not move on while it is read.
  explicit Archive(Archive& outer);

  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;
  ~Archive();

  // The next entry, or nullptr at the end. Throws PackageError.
  archive_entry* next();
  // Up to `size` bytes of the current entry; 0 at its end. Throws PackageError.
  std::size_t read(char* buffer, std::size_t size);
  // The current entry's data whole, refused beyond `limit` bytes.
  std::string readAll(std::uint64_t limit, const std::string& what);

 private:
  [[noreturn]] void fail(const char* doing);
  [[noreturn]] void failOpen();
  static la_ssize_t readOuter(archive*, void* client, const void** buffer);

  archive* archive_;
  Archive* outer_ = nullptr;
  std::string failure_;  // why reading this archive for an inner one failed
  char chunk_[65536];
};

}  // namespace kgsim::package

/*
 * Wraps a libarchive read handle so that one Archive can feed another: the inner tar reader pulls
 * its bytes through readOuter(), which reads the outer archive's current member. Both layers are
 * walked forward only, and next() chooses the entry that read() and readAll() then draw from.
 * Errors from libarchive become PackageError, and one raised in the outer layer is kept in
 * failure_ so that the inner layer can report it.
 */
#include "Archive.h"

#include "ArchiveLibrary.h"
#include "PackageError.h"

namespace kgsim::package {
Archive::Archive(std::string_view bytes) : archive_(archiveLibrary().read_new()) {
  if (!archive_) throw PackageError("kgsim has no memory to read it");
  if (archiveLibrary().read_support_format_ar(archive_) != ARCHIVE_OK ||
      archiveLibrary().read_open_memory(archive_, bytes.data(), bytes.size()) != ARCHIVE_OK) {
    failOpen();
  }
}

Archive::Archive(Archive& outer) : archive_(archiveLibrary().read_new()), outer_(&outer) {
  if (!archive_) throw PackageError("kgsim has no memory to read it");
  // A filter that libarchive would run as an outside program answers
  // ARCHIVE_WARN: such a library is refused rather than used.
  for (auto support :
       {archiveLibrary().read_support_filter_gzip, archiveLibrary().read_support_filter_xz,
        archiveLibrary().read_support_filter_lzma, archiveLibrary().read_support_filter_zstd,
        archiveLibrary().read_support_filter_bzip2}) {
    if (support(archive_) != ARCHIVE_OK) {
      archiveLibrary().read_free(archive_);
      archive_ = nullptr;
      throw PackageError("this machine's libarchive cannot decompress every kind of member itself");
    }
  }
  if (archiveLibrary().read_support_format_tar(archive_) != ARCHIVE_OK ||
      archiveLibrary().read_open(archive_, &outer, nullptr, readOuter, nullptr) != ARCHIVE_OK) {
    failOpen();
  }
}

Archive::~Archive() {
  if (archive_) archiveLibrary().read_free(archive_);
}

// Frees the handle by hand, because a constructor that throws never gets its destructor run.
// fail() goes first, since it reads its message from the handle.
void Archive::failOpen() {
  try {
    fail("open");
  } catch (...) {
    archiveLibrary().read_free(archive_);
    archive_ = nullptr;
    throw;
  }
}

void Archive::fail(const char* doing) {
  // A failed outer read reaches the inner archive as a bare -1 from readOuter(), so the outer's
  // own message is the real cause and goes before libarchive's.
  if (outer_ && !outer_->failure_.empty()) throw PackageError(outer_->failure_);
  std::string why =
      archiveLibrary().error_string(archive_) ? archiveLibrary().error_string(archive_) : "";
  // libarchive tells a cut archive only in its message ("Truncated tar archive",
  // "Premature end of ... data").
  if (why.find("runcated") != std::string::npos || why.find("remature end") != std::string::npos) {
    throw PackageError("the archive is truncated");
  }
  throw PackageError(std::string("the archive is damaged (libarchive cannot ") + doing + " it" +
                     (why.empty() ? "" : ": " + why) + ")");
}

archive_entry* Archive::next() {
  archive_entry* entry = nullptr;
  int status = archiveLibrary().read_next_header(archive_, &entry);
  if (status == ARCHIVE_EOF) return nullptr;
  // ARCHIVE_WARN ends here too, so an entry read with a mere warning is refused.
  if (status != ARCHIVE_OK) fail("read");
  return entry;
}

std::size_t Archive::read(char* buffer, std::size_t size) {
  la_ssize_t n = archiveLibrary().read_data(archive_, buffer, size);
  if (n < 0) fail("unpack");
  return static_cast<std::size_t>(n);
}

std::string Archive::readAll(std::uint64_t limit, const std::string& what) {
  std::string data;
  char chunk[65536];
  while (std::size_t n = read(chunk, sizeof chunk)) {
    // Checked before appending, so `data` never grows past `limit`; exactly `limit` bytes are
    // accepted.
    if (data.size() + n > limit) {
      throw PackageError("its " + what + " is larger than the " + std::to_string(limit >> 20) +
                         " MB kgsim accepts");
    }
    data.append(chunk, n);
  }
  return data;
}

la_ssize_t Archive::readOuter(archive*, void* client, const void** buffer) {
  auto* outer = static_cast<Archive*>(client);
  // The caller is libarchive's C code, which a C++ exception must not cross. The message is parked
  // in the outer archive and -1 tells libarchive to stop; fail() of the inner one picks it up. A
  // return of 0 means the member has ended.
  try {
    *buffer = outer->chunk_;
    return static_cast<la_ssize_t>(outer->read(outer->chunk_, sizeof outer->chunk_));
  } catch (const PackageError& error) {
    outer->failure_ = error.what();
    return -1;
  }
}

}  // namespace kgsim::package

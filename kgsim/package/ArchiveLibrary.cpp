/*
 * Resolves libarchive's functions by name at run time and hands them out as one table of typed
 * pointers. The first call of archiveLibrary() runs load(), and later calls return the same table.
 * Either every listed function is found or the library counts as absent, so callers need not test
 * single pointers.
 */
#include "ArchiveLibrary.h"

#include <dlfcn.h>

#include "PackageError.h"

namespace kgsim::package {
namespace {

// The pointer type comes from the table's field and the cast cannot check it, so each name in
// load() must stand beside the field declared from that same function.
template <typename Function>
bool resolve(void* handle, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(handle, name));
  return function != nullptr;
}

const ArchiveLibrary* load() {
  void* handle = dlopen("libarchive.so.13", RTLD_NOW | RTLD_LOCAL);
  if (!handle) return nullptr;
  static ArchiveLibrary library;
  auto& l = library;
  bool found = resolve(handle, "archive_read_new", l.read_new) &&
               resolve(handle, "archive_read_free", l.read_free) &&
               resolve(handle, "archive_read_support_format_ar", l.read_support_format_ar) &&
               resolve(handle, "archive_read_support_format_tar", l.read_support_format_tar) &&
               resolve(handle, "archive_read_support_filter_gzip", l.read_support_filter_gzip) &&
               resolve(handle, "archive_read_support_filter_xz", l.read_support_filter_xz) &&
               resolve(handle, "archive_read_support_filter_lzma", l.read_support_filter_lzma) &&
               resolve(handle, "archive_read_support_filter_zstd", l.read_support_filter_zstd) &&
               resolve(handle, "archive_read_support_filter_bzip2", l.read_support_filter_bzip2) &&
               resolve(handle, "archive_read_open_memory", l.read_open_memory) &&
               resolve(handle, "archive_read_open", l.read_open) &&
               resolve(handle, "archive_read_next_header", l.read_next_header) &&
               resolve(handle, "archive_read_data", l.read_data) &&
               resolve(handle, "archive_error_string", l.error_string) &&
               resolve(handle, "archive_entry_pathname", l.entry_pathname) &&
               resolve(handle, "archive_entry_perm", l.entry_perm) &&
               resolve(handle, "archive_entry_hardlink", l.entry_hardlink) &&
               resolve(handle, "archive_entry_filetype", l.entry_filetype) &&
               resolve(handle, "archive_entry_size", l.entry_size) &&
               resolve(handle, "archive_entry_symlink", l.entry_symlink);
  // One missing symbol rejects the whole library, and the half-filled table is not handed out. On
  // success the handle stays open, because the pointers are valid just as long as the library is
  // loaded.
  if (!found) {
    dlclose(handle);
    return nullptr;
  }
  return &library;
}

}  // namespace

const ArchiveLibrary& archiveLibrary() {
  // A null result is kept as well: after one failed load, later calls throw without trying again.
  static const ArchiveLibrary* library = load();
  if (!library) throw PackageError("this machine's libarchive (libarchive.so.13) cannot be loaded");
  return *library;
}

}  // namespace kgsim::package

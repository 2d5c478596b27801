#pragma once
// Opening, creating, copying and locking files under the device root without
// ever leaving it. A device path is resolved as hostPath() does, then every
// component is opened relative to the one before with O_NOFOLLOW, so a link
// that appears after the resolution makes the open fail instead of leading
// elsewhere.
#include <KGCore/Outcome.h>
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kg::files {

// A file descriptor that closes itself.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd();

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  int release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_ = -1;
};

// open(2) for a device path under `root`. A final link inside the root is
// followed unless `flags` holds O_NOFOLLOW or O_CREAT|O_EXCL, in which case a
// link there fails the open. Every open gets O_NONBLOCK, so a FIFO or device
// in place of a file cannot block it. -1 with errno set;
// EACCES when the path leads outside the root.
int openFile(const std::filesystem::path& root, std::string_view devicePath, int flags,
             mode_t mode = 0644);
int openFile(std::string_view devicePath, int flags, mode_t mode = 0644);

// openFile for reading a regular file only: anything else (a FIFO, a socket, a
// device, a folder) fails with EINVAL without being read.
int openRegularFile(std::string_view devicePath);

// The folder that holds a device path's last component, opened safely, and
// that component's name, for the *at() calls that must not follow a link
// there (atomic replaces, markers, lock files).
struct ParentFolder {
  UniqueFd folder;
  std::string name;
};
std::optional<ParentFolder> openParent(const std::filesystem::path& root,
                                       std::string_view devicePath);
std::optional<ParentFolder> openParent(std::string_view devicePath);

// Opens (creating when missing) a file the system keeps for itself at a
// device path: a log, a lock, a counter. It is opened at its own name: a link
// there is removed and a regular file made in its place; anything else that is
// not a regular file fails with EINVAL.
int openOwnFile(const std::filesystem::path& root, std::string_view devicePath, int flags,
                mode_t mode = 0644);
int openOwnFile(std::string_view devicePath, int flags, mode_t mode = 0644);

// errno as a reason for a message; EACCES from these calls means the path
// leads outside the root.
std::string reason(int error);

// Creates a device folder and every missing parent, never through a link
// that leaves the root.
bool makeFolders(const std::filesystem::path& root, std::string_view devicePath);
bool makeFolders(std::string_view devicePath);

// Writes `bytes` to a new temporary in `folder` and renames it over `name`:
// a link at `name` is replaced, never followed. A replaced regular file keeps
// its permissions, a new one gets `mode`. Temporaries that a writer left when
// it died are removed by the next write that makes a temporary.
// Unless `flush` is false, the new file and the folder are flushed to the disk
// before it returns. Unflushed, a writer killed at any moment still leaves the
// old file or the new one whole, but a crash of the host may leave the file
// empty: for run-time records only.
bool replaceAtomically(int folder, const std::string& name, const void* bytes, std::size_t size,
                       mode_t mode = 0644, bool flush = true);

// Copies a host tree into a device folder (or a host file or link to a device
// path): folders are made as by makeFolders, files and links replace what is
// there atomically, links are copied as links. A folder of the target that
// leads outside the root stops the copy.
Outcome copyTree(const std::filesystem::path& source, const std::filesystem::path& root,
                 std::string_view deviceTarget);

}  // namespace kg::files

#pragma once
// The device root's folder, opened once per root and kept open for the calls
// that walk below it.
#include <sys/types.h>

#include <filesystem>
#include <memory>

namespace kg::files::detail {

struct RootFolder {
  RootFolder(int fd, dev_t device, ino_t inode, std::filesystem::path canonical)
      : fd(fd), device(device), inode(inode), canonical(std::move(canonical)) {}
  ~RootFolder();
  RootFolder(const RootFolder&) = delete;
  RootFolder& operator=(const RootFolder&) = delete;

  int fd;
  dev_t device;
  ino_t inode;
  std::filesystem::path canonical;
};

// The open folder of `root`; nullptr when it is not a folder. It is not
// checked again at each call: a root removed and made again shows as a
// failing call below the old folder, after which rootWasReplaced() tells.
std::shared_ptr<const RootFolder> rootFolder(const std::filesystem::path& root);

// Whether `root` names another folder than `folder` now (or none). If so the
// kept folder is dropped, so that the next rootFolder() opens the new one.
// errno is kept.
bool rootWasReplaced(const std::filesystem::path& root, const RootFolder& folder);

}  // namespace kg::files::detail

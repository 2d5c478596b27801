/*
 * Identifies a file's state by device, inode, size and times, so that caches can tell whether what
 * they read still holds. A reader takes readStartTime() before reading and asks isSettled()
 * afterwards whether the identity may be relied on. currentIdentity() looks a device path up below
 * the held root folder and, while a look is open on this thread, remembers what it found.
 */
#include <KGDeviceFiles/DevicePath.h>
#include <KGDeviceFiles/FileIdentity.h>
#include <fcntl.h>

#include <string>

#include "LookedAt.h"
#include "RootFolder.h"

namespace kg {

namespace {

// Well above any file system's time tick.
constexpr long kSettledMargin = 100'000'000;  // nanoseconds

bool before(const timespec& a, const timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

bool sameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

FileIdentity FileIdentity::of(const struct stat& info) {
  return {info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
}

bool FileIdentity::operator==(const FileIdentity& o) const {
  return device == o.device && inode == o.inode && size == o.size &&
         sameTime(modified, o.modified) && sameTime(changed, o.changed);
}

timespec readStartTime() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return now;
}

bool isSettled(const FileIdentity& identity, timespec start) {
  // A file written twice within one clock tick can keep the same times, so recent changes do not
  // count as settled. A start of 5 s and 40,000,000 ns becomes 4 s and 940,000,000 ns.
  start.tv_nsec -= kSettledMargin;
  if (start.tv_nsec < 0) {
    start.tv_nsec += 1'000'000'000;
    start.tv_sec -= 1;
  }
  return before(identity.modified, start) && before(identity.changed, start);
}

std::optional<FileIdentity> currentIdentity(std::string_view devicePath) {
  return currentIdentity(files::root(), devicePath);
}

std::optional<FileIdentity> currentIdentity(const std::filesystem::path& root,
                                            std::string_view devicePath) {
  if (devicePath.empty() || devicePath.front() != '/' ||
      devicePath.find('\0') != std::string_view::npos) {
    return std::nullopt;
  }
  std::size_t first = devicePath.find_first_not_of('/');
  // The root itself has no name below it and gets no identity.
  if (first == std::string_view::npos) return std::nullopt;
  std::string relative(devicePath.substr(first));
  // The kernel walks a ".." here without keeping it below the root.
  for (std::size_t at = relative.find(".."); at != std::string::npos;
       at = relative.find("..", at + 1)) {
    // Only a whole ".." part counts: "a/../b" is turned down, "a..b" is not.
    bool starts = at == 0 || relative[at - 1] == '/';
    bool ends = at + 2 == relative.size() || relative[at + 2] == '/';
    if (starts && ends) return std::nullopt;
  }
  auto* looked = detail::lookedAt();
  std::string key;
  if (looked) {
    key = root.native() + '\0' + relative;
    // Within one look the first answer stands, even if the file changes meanwhile.
    if (auto it = looked->identities.find(key); it != looked->identities.end()) return it->second;
  }
  auto folder = files::detail::rootFolder(root);
  struct stat info;
  if (!folder || ::fstatat(folder->fd, relative.c_str(), &info, 0) != 0) return std::nullopt;
  auto identity = FileIdentity::of(info);
  if (looked) looked->identities.emplace(std::move(key), identity);
  return identity;
}

}  // namespace kg

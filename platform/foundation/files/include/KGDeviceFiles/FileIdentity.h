#pragma once
// What tells one state of a file from another without reading it, so that
// what was made from a file (its parsed value, its decoded pixels) can be
// used again while the file is provably unchanged.
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <optional>
#include <string_view>

namespace kg {

struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  timespec changed{};

  static FileIdentity of(const struct stat& info);
  bool operator==(const FileIdentity& other) const;
};

// The wall clock, taken before a file is opened for a read whose result may
// be kept.
timespec readStartTime();

// Whether a file that had `identity` when it was read after `start` would show
// any later change in its identity. File times have a coarse tick, so a file
// changed just before the read could be rewritten within the same tick at the
// same size; one whose times lie well before the read cannot.
bool isSettled(const FileIdentity& identity, timespec start);

// The identity of the file a device path names now under the device root,
// found without opening it (a final link is followed). Nothing when it cannot
// be told so (missing, a ".." in the path): then the file is to be read.
std::optional<FileIdentity> currentIdentity(std::string_view devicePath);
std::optional<FileIdentity> currentIdentity(const std::filesystem::path& root,
                                            std::string_view devicePath);

}  // namespace kg

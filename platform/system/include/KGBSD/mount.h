#pragma once
// File-system statistics of device paths (see KGBSD/BSD.h). The path is a
// device path; the figures are those of the host file system holding it
// inside the device root. -1 with errno ENOENT when the path is not there.
#include <cstdint>

namespace kg::bsd {

inline constexpr int MFSNAMELEN = 15;
inline constexpr int MNAMELEN = 90;

struct fsid_t {
  std::int32_t val[2];
};

struct statfs {
  std::uint32_t f_bsize;  // fundamental block size
  std::int32_t f_iosize;
  std::uint64_t f_blocks;  // total blocks
  std::uint64_t f_bfree;   // free blocks
  std::uint64_t f_bavail;  // free blocks available to an ordinary user
  std::uint64_t f_files;
  std::uint64_t f_ffree;
  fsid_t f_fsid;
  std::uint32_t f_owner;
  std::uint32_t f_type;
  std::uint32_t f_flags;
  std::uint32_t f_fssubtype;
  char f_fstypename[MFSNAMELEN + 1];
  char f_mntonname[MNAMELEN];
  char f_mntfromname[MNAMELEN];
};

int statfs(const char* path, struct statfs* buf);

}  // namespace kg::bsd

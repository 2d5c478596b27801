// statfs, the Mach host statistics, the host name and the load averages.
#include <KGBSD/mach_host.h>
#include <KGBSD/mount.h>
#include <KGBSD/unistd.h>
#include <KGDevice/Profile.h>
#include <KGDeviceFiles/DevicePath.h>
#include <KGDeviceFiles/SafeFile.h>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "Host.h"

namespace kg::bsd {

// The result is cleared only once the host has answered, so a failed call leaves buf untouched.
int statfs(const char* path, struct statfs* buf) {
  if (!path || !buf) {
    errno = EFAULT;
    return -1;
  }
  struct ::statvfs vfs {};
  if (std::strcmp(path, "/") == 0) {
    // The device's own top is the root folder, with nothing to resolve.
    if (::statvfs(kg::files::root().c_str(), &vfs) != 0) return -1;
  } else {
    // Opened beneath the root, which follows links that stay inside it ("/var").
    kg::files::UniqueFd file(kg::files::openFile(path, O_PATH));
    if (file.get() < 0) {
      if (errno == EACCES) errno = ENOENT;
      return -1;
    }
    if (::fstatvfs(file.get(), &vfs) != 0) return -1;
  }
  *buf = {};
  // The block counts below are in units of f_frsize, so that is the size to multiply them by;
  // f_bsize stands in only when the host reports 0.
  buf->f_bsize = static_cast<std::uint32_t>(vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize);
  buf->f_iosize = static_cast<std::int32_t>(vfs.f_bsize);
  buf->f_blocks = vfs.f_blocks;
  buf->f_bfree = vfs.f_bfree;
  buf->f_bavail = vfs.f_bavail;
  buf->f_files = vfs.f_files;
  buf->f_ffree = vfs.f_ffree;
  buf->f_fsid.val[0] = static_cast<std::int32_t>(vfs.f_fsid);
  buf->f_flags = static_cast<std::uint32_t>(vfs.f_flag);
  // The structure was zeroed above and each copy stops one byte short, so the texts stay
  // NUL-terminated; a path longer than 89 bytes is cut.
  std::strncpy(buf->f_fstypename, "hfs", MFSNAMELEN);
  std::strncpy(buf->f_mntonname, path, MNAMELEN - 1);
  std::strncpy(buf->f_mntfromname, "/dev/disk0s1", MNAMELEN - 1);
  return 0;
}

namespace {
// The host calls below compare against this value, so callers must pass what mach_host_self()
// returned.
constexpr mach_port_t kHostPort = 0x103;
constexpr mach_port_t kTaskPort = 0x203;
}  // namespace

host_t mach_host_self() {
  return kHostPort;
}
mach_port_t mach_task_self() {
  return kTaskPort;
}
// The ports are constants with nothing allocated behind them, so there is nothing to release and
// any name succeeds.
kern_return_t mach_port_deallocate(mach_port_t, mach_port_t) {
  return KERN_SUCCESS;
}

kern_return_t host_page_size(host_t host, vm_size_t* pageSize) {
  if (host != kHostPort || !pageSize) return KERN_INVALID_ARGUMENT;
  *pageSize = static_cast<vm_size_t>(::sysconf(_SC_PAGESIZE));
  return KERN_SUCCESS;
}

kern_return_t host_statistics(host_t host, host_flavor_t flavor, host_info_t info,
                              mach_msg_type_number_t* count) {
  if (host != kHostPort || flavor != HOST_VM_INFO || !info || !count ||
      *count < HOST_VM_INFO_COUNT) {
    return KERN_INVALID_ARGUMENT;
  }
  auto mem = sys::readMeminfo();
  // Only these two fields are required; any other missing field counts as 0 pages.
  if (!mem.count("MemFree") || !mem.count("Inactive")) return KERN_FAILURE;
  auto page = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
  auto pages = [&](const char* field) {
    auto it = mem.find(field);
    // Kibibytes to pages, in 64 bits before narrowing: 204800 kB with 4096-byte pages gives 51200.
    return static_cast<natural_t>(it == mem.end() ? 0 : it->second * 1024 / page);
  };
  vm_statistics s{};
  s.free_count = pages("MemFree");
  s.active_count = pages("Active");
  s.inactive_count = pages("Inactive");
  natural_t total = pages("MemTotal");
  natural_t accounted = s.free_count + s.active_count + s.inactive_count;
  // Whatever is not free, active or inactive counts as wired: 1000 pages in total with 300, 200
  // and 100 leaves 400. The comparison keeps the unsigned difference from wrapping.
  s.wire_count = total > accounted ? total - accounted : 0;
  std::memcpy(info, &s, sizeof s);
  *count = HOST_VM_INFO_COUNT;
  return KERN_SUCCESS;
}

// The name is never cut short: "iPhone" needs 7 bytes, and a smaller buffer is left unwritten. A
// null name gives the same error.
int gethostname(char* name, size_t length) {
  std::string host = kg::device::currentProfile().hostName;
  if (!name || host.size() + 1 > length) {
    errno = ENAMETOOLONG;
    return -1;
  }
  std::memcpy(name, host.c_str(), host.size() + 1);
  return 0;
}

int getloadavg(double loadavg[], int count) {
  auto l = sys::readLoadAverages();
  if (!l || count < 0) return -1;
  double values[3] = {l->one, l->five, l->fifteen};
  // A count above 3 is lowered to 3, and a count of 0 writes nothing and returns 0.
  int n = count < 3 ? count : 3;
  for (int i = 0; i < n; ++i) loadavg[i] = values[i];
  return n;
}

}  // namespace kg::bsd

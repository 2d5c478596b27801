/*
 * Answers BSD sysctl queries, by number path or by dotted name, mostly with figures from the
 * current device profile and state; the page size is the host's own. Both entry points turn a
 * query into an Answer, whose empty alternative means that no such variable is known. They hand it
 * to answer(), which refuses writes, chooses the width of a number and leaves the buffer size
 * handshake to copyOut(). Failures are reported as -1 with errno set.
 */
#include <KGBSD/sysctl.h>
#include <KGDevice/Profile.h>
#include <KGDevice/State.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>
#include <variant>
#include <vector>

#include "Host.h"

namespace kg::bsd {

void fillLinkMessage(const sys::PhoneInterface& phone,
                     const std::map<std::string, sys::InterfaceCounters>& counters,
                     if_msghdr& header, sockaddr_dl& link);

namespace {

// A variable's value: a number, a text (answered with its NUL) or raw bytes.
using Answer = std::variant<std::monostate, std::uint64_t, std::string, std::vector<std::uint8_t>>;

// Copies the object's memory as it stands, padding and byte order included, so T must be trivially
// copyable.
template <class T>
std::vector<std::uint8_t> bytesOf(const T& value) {
  std::vector<std::uint8_t> b(sizeof(T));
  std::memcpy(b.data(), &value, sizeof(T));
  return b;
}

Answer bootTime() {
  double boot = kg::device::currentState().bootTime;
  // A boot time that is not positive counts as unknown, and the caller gets ENOENT.
  if (boot <= 0) return {};
  ::timeval tv{};
  tv.tv_sec = static_cast<time_t>(std::floor(boot));
  // The fraction becomes microseconds: a boot time of 100.25 gives 100 s and 250000 us.
  tv.tv_usec = static_cast<suseconds_t>((boot - std::floor(boot)) * 1e6);
  return bytesOf(tv);
}

Answer hardware(int number) {
  const auto& p = kg::device::currentProfile();
  switch (number) {
    case HW_MACHINE:
      return p.modelIdentifier;
    case HW_MODEL:
      return p.board;
    case HW_NCPU:
      return std::uint64_t{1};
    case HW_PHYSMEM:
      return static_cast<std::uint64_t>(p.physicalMemory);
    case HW_USERMEM:
      return static_cast<std::uint64_t>(p.userMemory);
    case HW_PAGESIZE:
      return static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    case HW_BUS_FREQ:
      return static_cast<std::uint64_t>(p.busFrequency);
    case HW_CPU_FREQ:
      return static_cast<std::uint64_t>(p.cpuFrequency);
    case HW_MEMSIZE:
      return static_cast<std::uint64_t>(p.physicalMemory);
  }
  return {};
}

Answer kernel(int number) {
  const auto& p = kg::device::currentProfile();
  switch (number) {
    case KERN_BOOTTIME:
      return bootTime();
    case KERN_HOSTNAME:
      return p.hostName;
    case KERN_OSRELEASE:
      return std::string("11.0.0");
    case KERN_OSVERSION:
      return p.buildVersion;
  }
  return {};
}

// Index 0 takes every phone interface, any other index just the matching one. Each interface adds
// an if_msghdr directly followed by its sockaddr_dl, with no gap between records.
Answer interfaceList(unsigned index) {
  auto counters = sys::readInterfaceCounters();
  std::vector<std::uint8_t> out;
  bool found = false;
  for (const auto& phone : sys::phoneInterfaces()) {
    if (index != 0 && phone.index != index) continue;
    found = true;
    if_msghdr header;
    sockaddr_dl link;
    fillLinkMessage(phone, counters, header, link);
    auto h = bytesOf(header), l = bytesOf(link);
    out.insert(out.end(), h.begin(), h.end());
    out.insert(out.end(), l.begin(), l.end());
  }
  // Without a match the answer is empty, so the caller sees ENOENT and not a success with zero
  // bytes.
  if (!found) return {};
  return out;
}

Answer byNumber(const int* name, unsigned length) {
  if (length == 2 && name[0] == CTL_HW) return hardware(name[1]);
  if (length == 2 && name[0] == CTL_KERN) return kernel(name[1]);
  // The last element is the interface index. A negative one is turned away here, before the cast
  // would make it a huge unsigned index.
  if (length == 6 && name[0] == CTL_NET && name[1] == PF_ROUTE && name[2] == 0 &&
      name[3] == AF_LINK && name[4] == NET_RT_IFLIST && name[5] >= 0) {
    return interfaceList(static_cast<unsigned>(name[5]));
  }
  return {};
}

// Names lead to the same numbers that sysctl() takes, so both routes share one source of values.
// The match is exact.
Answer byName(const std::string& name) {
  static const std::pair<const char*, int> hw[] = {
      {"hw.machine", HW_MACHINE},
      {"hw.model", HW_MODEL},
      {"hw.ncpu", HW_NCPU},
      {"hw.physmem", HW_PHYSMEM},
      {"hw.usermem", HW_USERMEM},
      {"hw.pagesize", HW_PAGESIZE},
      {"hw.busfrequency", HW_BUS_FREQ},
      {"hw.cpufrequency", HW_CPU_FREQ},
      {"hw.memsize", HW_MEMSIZE},
  };
  for (const auto& [n, number] : hw) {
    if (name == n) return hardware(number);
  }
  static const std::pair<const char*, int> kern[] = {
      {"kern.boottime", KERN_BOOTTIME},
      {"kern.hostname", KERN_HOSTNAME},
      {"kern.osrelease", KERN_OSRELEASE},
      {"kern.osversion", KERN_OSVERSION},
  };
  for (const auto& [n, number] : kern) {
    if (name == n) return kernel(number);
  }
  return {};
}

// A null oldp only asks for the size. A short buffer gets the part that fits, and the call fails
// with ENOMEM: "11.0.0" needs 7 bytes, so a buffer of 4 receives "11.0" without a NUL.
int copyOut(const std::uint8_t* data, size_t size, void* oldp, size_t* oldlenp) {
  if (!oldlenp) {
    errno = EINVAL;
    return -1;
  }
  if (!oldp) {
    *oldlenp = size;
    return 0;
  }
  if (*oldlenp < size) {
    std::memcpy(oldp, data, *oldlenp);
    errno = ENOMEM;
    return -1;
  }
  std::memcpy(oldp, data, size);
  *oldlenp = size;
  return 0;
}

int answer(const Answer& a, void* oldp, size_t* oldlenp, void* newp, bool wide) {
  // Checked before the lookup result, so writing to an unknown variable gives EPERM rather than
  // ENOENT.
  if (newp) {
    errno = EPERM;
    return -1;
  }
  if (std::holds_alternative<std::monostate>(a)) {
    errno = ENOENT;
    return -1;
  }
  if (auto* text = std::get_if<std::string>(&a)) {
    return copyOut(reinterpret_cast<const std::uint8_t*>(text->c_str()), text->size() + 1, oldp,
                   oldlenp);
  }
  if (auto* bytes = std::get_if<std::vector<std::uint8_t>>(&a)) {
    return copyOut(bytes->data(), bytes->size(), oldp, oldlenp);
  }
  std::uint64_t number = std::get<std::uint64_t>(a);
  // 4 bytes unless the variable is 64-bit or the caller's buffer holds 8.
  if (wide || (oldp && oldlenp && *oldlenp >= 8)) {
    return copyOut(reinterpret_cast<const std::uint8_t*>(&number), 8, oldp, oldlenp);
  }
  // A size query without a buffer also comes here and reports 4, unless the variable is wide. Only
  // the low 32 bits are kept.
  auto narrow = static_cast<std::uint32_t>(number);
  return copyOut(reinterpret_cast<const std::uint8_t*>(&narrow), 4, oldp, oldlenp);
}

}  // namespace

int sysctlbyname(const char* name, void* oldp, size_t* oldlenp, void* newp, size_t) {
  if (!name) {
    errno = EINVAL;
    return -1;
  }
  return answer(byName(name), oldp, oldlenp, newp, std::string(name) == "hw.memsize");
}

int sysctl(int* name, unsigned namelen, void* oldp, size_t* oldlenp, void* newp, size_t) {
  if (!name || namelen < 2 || namelen > static_cast<unsigned>(CTL_MAXNAME)) {
    errno = EINVAL;
    return -1;
  }
  // Must name the same variable as the test in sysctlbyname(). Being wide, it reports 8 bytes to a
  // size query and fails with ENOMEM on a 4-byte buffer instead of being cut short.
  bool wide = namelen == 2 && name[0] == CTL_HW && name[1] == HW_MEMSIZE;
  return answer(byNumber(name, namelen), oldp, oldlenp, newp, wide);
}

}  // namespace kg::bsd

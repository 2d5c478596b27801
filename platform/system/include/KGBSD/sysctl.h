#pragma once
// Kernel variables by name and by number (see KGBSD/BSD.h for the naming rule).
//
// By name: "hw.machine", "hw.model" (texts, NUL included in the size),
// "hw.cpufrequency", "hw.busfrequency", "hw.physmem", "hw.usermem",
// "hw.memsize", "hw.ncpu", "hw.pagesize" (numbers: 4 bytes, or 8 when the
// caller's buffer holds 8), "kern.boottime" (struct timeval), "kern.hostname",
// "kern.osrelease", "kern.osversion".
// By number: {CTL_HW, HW_*}, {CTL_KERN, KERN_BOOTTIME | KERN_HOSTNAME |
// KERN_OSRELEASE | KERN_OSVERSION}, and the routing interface list
// {CTL_NET, PF_ROUTE, 0, AF_LINK, NET_RT_IFLIST, index} (index 0: every
// interface), which answers one if_msghdr followed by its sockaddr_dl per
// interface.
//
// As on the phone: a null `oldp` asks for the size; a buffer too small gives
// -1 with errno ENOMEM; an unknown name or number gives -1 with ENOENT;
// setting (`newp`) is refused with EPERM.
#include <KGBSD/socket.h>
#include <sys/time.h>

#include <cstddef>

namespace kg::bsd {

inline constexpr int CTL_MAXNAME = 12;

inline constexpr int CTL_KERN = 1;
inline constexpr int CTL_HW = 6;
inline constexpr int CTL_NET = 4;

inline constexpr int KERN_OSRELEASE = 2;
inline constexpr int KERN_OSVERSION = 65;
inline constexpr int KERN_HOSTNAME = 10;
inline constexpr int KERN_BOOTTIME = 21;

inline constexpr int HW_MACHINE = 1;
inline constexpr int HW_MODEL = 2;
inline constexpr int HW_NCPU = 3;
inline constexpr int HW_PHYSMEM = 5;
inline constexpr int HW_USERMEM = 6;
inline constexpr int HW_PAGESIZE = 7;
inline constexpr int HW_BUS_FREQ = 14;
inline constexpr int HW_CPU_FREQ = 15;
inline constexpr int HW_MEMSIZE = 24;

inline constexpr int NET_RT_IFLIST = 3;

int sysctlbyname(const char* name, void* oldp, size_t* oldlenp, void* newp, size_t newlen);
int sysctl(int* name, unsigned namelen, void* oldp, size_t* oldlenp, void* newp, size_t newlen);

}  // namespace kg::bsd

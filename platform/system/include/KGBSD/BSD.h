#pragma once
// The phone's kernel and C-library queries, answered by the platform.
//
// How they are declared: the phone's names (sysctlbyname, sysctl, statfs,
// getifaddrs, if_nametoindex, host_statistics, host_page_size, gethostname,
// getloadavg) collide with glibc's on Linux, so every call, structure and
// constant lives in namespace kg::bsd with the phone's name, call shape and
// structure layout: `kg::bsd::sysctlbyname("hw.machine", buf, &size, nullptr, 0)`,
// `struct kg::bsd::statfs st; kg::bsd::statfs("/var", &st)`. Constants that the
// host's own headers already define as macros with the same meaning
// (AF_INET, AF_INET6, PF_ROUTE) are used as the host defines them and every
// call here accepts the host's values; those the host lacks (AF_LINK, CTL_HW,
// HW_MACHINE, NET_RT_IFLIST, HOST_VM_INFO, ...) are constants in kg::bsd.
// Structures are the phone's 32-bit layouts (sockaddr with sa_len, 32-bit
// interface byte counters that wrap, a 112-byte if_msghdr), so pointer casts
// between them behave as on the phone.
//
// Where each answer comes from: the device's identity (model, board, CPU
// and bus frequency, memory sizes, host name, the link-level address of
// "en0") from its profile; boot time from the device's state; free memory,
// load averages, file-system sizes and interface counters live from the
// host, read only here (see KGSystem/HostSources.h for the /proc root).
#include <KGBSD/ifaddrs.h>
#include <KGBSD/mach_host.h>
#include <KGBSD/mount.h>
#include <KGBSD/socket.h>
#include <KGBSD/sysctl.h>
#include <KGBSD/unistd.h>

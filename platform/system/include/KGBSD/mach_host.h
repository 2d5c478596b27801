#pragma once
// The host's virtual-memory statistics and page size, the phone's Mach calls
// (see KGBSD/BSD.h). Free and inactive pages come live from the host's
// meminfo; the page size is the host's.
#include <cstddef>
#include <cstdint>

namespace kg::bsd {

using natural_t = std::uint32_t;
using integer_t = std::int32_t;
using kern_return_t = int;
using mach_port_t = std::uint32_t;
using host_t = mach_port_t;
using host_flavor_t = integer_t;
using host_info_t = integer_t*;
using mach_msg_type_number_t = natural_t;
using vm_size_t = std::uintptr_t;

inline constexpr kern_return_t KERN_SUCCESS = 0;
inline constexpr kern_return_t KERN_INVALID_ARGUMENT = 4;
inline constexpr kern_return_t KERN_FAILURE = 5;

inline constexpr host_flavor_t HOST_VM_INFO = 2;

// The 15-word statistics record, counts in pages.
struct vm_statistics {
  natural_t free_count;
  natural_t active_count;
  natural_t inactive_count;
  natural_t wire_count;
  natural_t zero_fill_count;
  natural_t reactivations;
  natural_t pageins;
  natural_t pageouts;
  natural_t faults;
  natural_t cow_faults;
  natural_t lookups;
  natural_t hits;
  natural_t purgeable_count;
  natural_t purges;
  natural_t speculative_count;
};
using vm_statistics_data_t = vm_statistics;
inline constexpr mach_msg_type_number_t HOST_VM_INFO_COUNT =
    sizeof(vm_statistics) / sizeof(integer_t);

host_t mach_host_self();
mach_port_t mach_task_self();
kern_return_t mach_port_deallocate(mach_port_t task, mach_port_t name);

// `count` in words: in, the room at `info`; out, the words written.
// KERN_FAILURE when the statistics cannot be read.
kern_return_t host_statistics(host_t host, host_flavor_t flavor, host_info_t info,
                              mach_msg_type_number_t* count);
kern_return_t host_page_size(host_t host, vm_size_t* pageSize);

}  // namespace kg::bsd

#pragma once
// Network reachability of an address or a host name, following the device's
// WiFi and cellular data state: a loopback target is always reachable
// (local, direct); any other is reachable directly while WiFi is on, through
// the cellular network (kSCNetworkReachabilityFlagsIsWWAN) while only cellular
// data is on, and not at all otherwise. A name is not resolved. A scheduled
// target's callback runs on its run loop whenever its flags change.
#include <CoreFoundation/CFRunLoop.h>
#include <CoreFoundation/CFType.h>
#include <KGBSD/socket.h>

#include <cstdint>
#include <memory>

struct __SCNetworkReachability;
using SCNetworkReachabilityRef = std::shared_ptr<__SCNetworkReachability>;
using SCNetworkReachabilityFlags = std::uint32_t;

inline constexpr SCNetworkReachabilityFlags kSCNetworkReachabilityFlagsTransientConnection = 1u
                                                                                             << 0;
inline constexpr SCNetworkReachabilityFlags kSCNetworkReachabilityFlagsReachable = 1u << 1;
inline constexpr SCNetworkReachabilityFlags kSCNetworkReachabilityFlagsConnectionRequired = 1u << 2;
inline constexpr SCNetworkReachabilityFlags kSCNetworkReachabilityFlagsConnectionOnTraffic = 1u
                                                                                             << 3;
inline constexpr SCNetworkReachabilityFlags kSCNetworkReachabilityFlagsInterventionRequired = 1u
                                                                                              << 4;
inline constexpr SCNetworkReachabilityFlags kSCNetworkReachabilityFlagsConnectionOnDemand = 1u << 5;
inline constexpr SCNetworkReachabilityFlags kSCNetworkReachabilityFlagsIsLocalAddress = 1u << 16;
inline constexpr SCNetworkReachabilityFlags kSCNetworkReachabilityFlagsIsDirect = 1u << 17;
inline constexpr SCNetworkReachabilityFlags kSCNetworkReachabilityFlagsIsWWAN = 1u << 18;

struct SCNetworkReachabilityContext {
  CFIndex version;
  void* info;
  const void* (*retain)(const void* info);
  void (*release)(const void* info);
  CFStringRef (*copyDescription)(const void* info);
};

typedef void (*SCNetworkReachabilityCallBack)(SCNetworkReachabilityRef target,
                                              SCNetworkReachabilityFlags flags, void* info);

// NULL for a null address or one that is not IPv4 or IPv6 (sa_family).
SCNetworkReachabilityRef SCNetworkReachabilityCreateWithAddress(CFAllocatorRef allocator,
                                                                const kg::bsd::sockaddr* address);
// NULL for a null or empty name.
SCNetworkReachabilityRef SCNetworkReachabilityCreateWithName(CFAllocatorRef allocator,
                                                             const char* nodename);
bool SCNetworkReachabilityGetFlags(SCNetworkReachabilityRef target,
                                   SCNetworkReachabilityFlags* flags);
// A null callback removes the callback. The context's info is handed to it.
bool SCNetworkReachabilitySetCallback(SCNetworkReachabilityRef target,
                                      SCNetworkReachabilityCallBack callout,
                                      SCNetworkReachabilityContext* context);
// Runs the callback on `runLoop`; the run loop of any thread.
bool SCNetworkReachabilityScheduleWithRunLoop(SCNetworkReachabilityRef target, CFRunLoopRef runLoop,
                                              CFStringRef runLoopMode);
// False when the target was not scheduled on that run loop.
bool SCNetworkReachabilityUnscheduleFromRunLoop(SCNetworkReachabilityRef target,
                                                CFRunLoopRef runLoop, CFStringRef runLoopMode);

#pragma once
// The IO registry of the device, as the profile describes it.
//
// The root entry has one child plane "IODeviceTree" holding the device tree,
// whose properties are data objects: "serial-number", "device-imei" (only on
// models with a cellular radio), "model", "compatible" (NUL-terminated texts)
// and "backlight-level" (the level as a NUL-terminated decimal text). The display's backlight
// service, matched by its class "AppleM2CLCD" (or by "IODisplay"), carries
// "backlight-level" as a number.
#include <CoreFoundation/CFType.h>

#include <cstdint>

using kern_return_t = int;
using mach_port_t = std::uint32_t;
using io_object_t = mach_port_t;
using io_registry_entry_t = io_object_t;
using io_service_t = io_object_t;
using IOOptionBits = std::uint32_t;
using CFDictionaryRef = CFTypeRef;
using CFMutableDictionaryRef = CFTypeRef;

inline constexpr mach_port_t MACH_PORT_NULL = 0;
inline constexpr mach_port_t kIOMasterPortDefault = 0;
inline constexpr io_object_t IO_OBJECT_NULL = 0;
inline constexpr IOOptionBits kIORegistryIterateRecursively = 0x1;
inline constexpr IOOptionBits kIORegistryIterateParents = 0x2;
inline constexpr const char* kIODeviceTreePlane = "IODeviceTree";
inline constexpr const char* kIOServicePlane = "IOService";

// KERN_SUCCESS (0) and the master port.
kern_return_t IOMasterPort(mach_port_t bootstrapPort, mach_port_t* masterPort);
io_registry_entry_t IORegistryGetRootEntry(mach_port_t masterPort);
// The property `key` of `entry` or, with kIORegistryIterateRecursively, of the
// first entry below it in `plane` that has it; NULL when none has.
CFTypeRef IORegistryEntrySearchCFProperty(io_registry_entry_t entry, const char* plane,
                                          CFStringRef key, CFAllocatorRef allocator,
                                          IOOptionBits options);
CFTypeRef IORegistryEntryCreateCFProperty(io_registry_entry_t entry, CFStringRef key,
                                          CFAllocatorRef allocator, IOOptionBits options);
// A matching dictionary for services of a class.
CFMutableDictionaryRef IOServiceMatching(const char* className);
// The first service matching the dictionary; IO_OBJECT_NULL when none does.
io_service_t IOServiceGetMatchingService(mach_port_t masterPort, CFDictionaryRef matching);
kern_return_t IOObjectRelease(io_object_t object);

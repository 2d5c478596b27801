#pragma once
// CoreFoundation objects as the platform's device frameworks hand them out.
//
// A property-list object (CFString, CFNumber, CFBoolean, CFData, CFArray,
// CFDictionary) is a shared, immutable plist::Value: a "Copy" or "Create"
// call's result is released when the last reference goes, and a null
// reference is NULL. String arguments (CFStringRef) are UTF-8 C strings.
#include <KGPropertyList/Plist.h>

#include <cstdint>
#include <memory>

using CFTypeRef = std::shared_ptr<const plist::Value>;
using CFDataRef = CFTypeRef;
using CFStringRef = const char*;
using CFIndex = long;
using CFOptionFlags = unsigned long;
using CFAllocatorRef = const void*;
inline constexpr CFAllocatorRef kCFAllocatorDefault = nullptr;

// Run-loop modes: the platform's run loops have one mode, so every mode name
// means it.
inline constexpr CFStringRef kCFRunLoopDefaultMode = "kCFRunLoopDefaultMode";
inline constexpr CFStringRef kCFRunLoopCommonModes = "kCFRunLoopCommonModes";

inline CFTypeRef kgMakeCFObject(plist::Value value) {
  return std::make_shared<const plist::Value>(std::move(value));
}

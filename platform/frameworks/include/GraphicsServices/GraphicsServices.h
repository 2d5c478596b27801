#pragma once
// GraphicsServices' capability queries, exported by name from the library at
// kGraphicsServicesPath and resolved at run time. They answer from the
// device model's capability table in its profile: GSSystemHasCapability
// whether a key is present and true; GSSystemCopyCapability the key's value
// (a boolean, or a text such as "marketing-name"), NULL for an unknown key.
#include <CoreFoundation/CFType.h>

inline constexpr const char* kGraphicsServicesPath =
    "/System/Library/PrivateFrameworks/GraphicsServices.framework/GraphicsServices";

using GSSystemHasCapabilityFunction = bool(CFStringRef capability);
using GSSystemCopyCapabilityFunction = CFTypeRef(CFStringRef capability);

#ifdef __clang__
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wreturn-type-c-linkage"
#endif
extern "C" {
bool GSSystemHasCapability(CFStringRef capability);
CFTypeRef GSSystemCopyCapability(CFStringRef capability);
}
#ifdef __clang__
#pragma clang diagnostic pop
#endif

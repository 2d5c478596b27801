// GraphicsServices, a shared object at its device path: capability queries
// answered from the model's table in the profile.
#include <GraphicsServices/GraphicsServices.h>
#include <KGDevice/Profile.h>

bool GSSystemHasCapability(CFStringRef capability) {
  if (!capability) return false;
  const auto& caps = kg::device::currentProfile().capabilities;
  auto* value = plist::valueForKey(caps, capability);
  if (!value) return false;
  if (value->isString()) return !value->asString()->empty();
  return value->boolValue();
}

CFTypeRef GSSystemCopyCapability(CFStringRef capability) {
  if (!capability) return nullptr;
  const auto& caps = kg::device::currentProfile().capabilities;
  auto* value = plist::valueForKey(caps, capability);
  return value ? kgMakeCFObject(*value) : nullptr;
}

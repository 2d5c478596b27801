#include <IOKit/IOKitLib.h>
#include <KGDevice/Profile.h>

#include <cstring>
#include <string>

namespace {

constexpr io_registry_entry_t kRootEntry = 1;
constexpr io_registry_entry_t kDeviceTreeEntry = 2;
constexpr io_service_t kBacklightService = 3;
constexpr mach_port_t kMasterPort = 0x303;

plist::Data nulTerminated(std::initializer_list<std::string> texts) {
  plist::Data d;
  for (const auto& t : texts) {
    d.insert(d.end(), t.begin(), t.end());
    d.push_back(0);
  }
  return d;
}

plist::Dictionary deviceTree() {
  const auto& p = kg::device::currentProfile();
  plist::Dictionary tree{
      {"serial-number", nulTerminated({p.serialNumber})},
      {"model", nulTerminated({p.modelIdentifier})},
      {"compatible", nulTerminated({p.board, p.modelIdentifier, "AppleARM"})},
      {"backlight-level", nulTerminated({std::to_string(p.backlightLevel)})},
  };
  if (p.hasCellular && !p.imei.empty()) tree["device-imei"] = nulTerminated({p.imei});
  return tree;
}

CFTypeRef property(const plist::Dictionary& properties, CFStringRef key) {
  if (!key) return nullptr;
  auto it = properties.find(key);
  return it == properties.end() ? nullptr : kgMakeCFObject(it->second);
}

}  // namespace

kern_return_t IOMasterPort(mach_port_t, mach_port_t* masterPort) {
  if (!masterPort) return 4;  // KERN_INVALID_ARGUMENT
  *masterPort = kMasterPort;
  return 0;
}

io_registry_entry_t IORegistryGetRootEntry(mach_port_t masterPort) {
  return masterPort == kMasterPort || masterPort == kIOMasterPortDefault ? kRootEntry
                                                                         : IO_OBJECT_NULL;
}

CFTypeRef IORegistryEntrySearchCFProperty(io_registry_entry_t entry, const char* plane,
                                          CFStringRef key, CFAllocatorRef, IOOptionBits options) {
  if (!plane || std::strcmp(plane, kIODeviceTreePlane) != 0) return nullptr;
  bool reaches = entry == kDeviceTreeEntry ||
                 (entry == kRootEntry && (options & kIORegistryIterateRecursively));
  return reaches ? property(deviceTree(), key) : nullptr;
}

CFTypeRef IORegistryEntryCreateCFProperty(io_registry_entry_t entry, CFStringRef key,
                                          CFAllocatorRef, IOOptionBits) {
  if (entry == kDeviceTreeEntry) return property(deviceTree(), key);
  if (entry == kBacklightService) {
    plist::Dictionary service{{"backlight-level", kg::device::currentProfile().backlightLevel}};
    return property(service, key);
  }
  return nullptr;
}

CFMutableDictionaryRef IOServiceMatching(const char* className) {
  if (!className) return nullptr;
  return kgMakeCFObject(plist::Dictionary{{"IOProviderClass", std::string(className)}});
}

io_service_t IOServiceGetMatchingService(mach_port_t, CFDictionaryRef matching) {
  if (!matching || !matching->asDictionary()) return IO_OBJECT_NULL;
  auto name = plist::stringForKey(*matching->asDictionary(), "IOProviderClass");
  return name && (*name == "AppleM2CLCD" || *name == "IODisplay") ? kBacklightService
                                                                  : IO_OBJECT_NULL;
}

kern_return_t IOObjectRelease(io_object_t) {
  return 0;
}

#include <IOKit/IOKitLib.h>
#include <KGBSD/mach_host.h>
#include <NetworkFormats.h>
#include <VitalsDevice/UIDevice+IOKit_Extensions.h>

namespace {

std::optional<std::string> firstValue(const std::string& key) {
  auto pieces = kg::devinfo::getValue(key);
  if (!pieces) return {};
  return pieces->front();
}

}  // namespace

namespace kg::devinfo {

std::optional<std::vector<std::string>> getValue(const std::string& key) {
  mach_port_t masterPort = MACH_PORT_NULL;
  if (IOMasterPort(MACH_PORT_NULL, &masterPort) != 0) return {};
  std::optional<std::vector<std::string>> result;
  const io_registry_entry_t root = IORegistryGetRootEntry(masterPort);
  if (root != IO_OBJECT_NULL) {
    CFTypeRef property = IORegistryEntrySearchCFProperty(
        root, kIODeviceTreePlane, key.c_str(), kCFAllocatorDefault, kIORegistryIterateRecursively);
    if (property && property->isData()) result = splitRegistryData(*property->asData());
  }
  kg::bsd::mach_port_deallocate(kg::bsd::mach_task_self(), masterPort);
  return result;
}

}  // namespace kg::devinfo

std::optional<std::string> UIDevice_IOKit_Extensions::imei() const {
  return firstValue("device-imei");
}

std::optional<std::string> UIDevice_IOKit_Extensions::serialnumber() const {
  return firstValue("serial-number");
}

std::optional<std::string> UIDevice_IOKit_Extensions::backlightlevel() const {
  return firstValue("backlight-level");
}

#include <CapabilityKeys.h>
#include <Foundation/NSLog.h>
#include <GraphicsServices/GraphicsServices.h>
#include <KGRuntime/PrivateSymbols.h>
#include <VitalsDevice/UIDevice+Capabilities.h>

#include "StandardStreams.h"

// The library is resolved through the platform, which keeps it loaded once
// opened: the values it hands out carry its code.
bool UIDevice_Capabilities::supportsCapability(const std::string& key) const {
  auto has = kg::resolvePrivateFunctionAs<GSSystemHasCapabilityFunction>(kGraphicsServicesPath,
                                                                         "GSSystemHasCapability");
  return has && has(key.c_str());
}

std::optional<plist::Value> UIDevice_Capabilities::fetchCapability(const std::string& key) const {
  auto copy = kg::resolvePrivateFunctionAs<GSSystemCopyCapabilityFunction>(
      kGraphicsServicesPath, "GSSystemCopyCapability");
  if (!copy) return {};
  CFTypeRef value = copy(key.c_str());
  if (!value) return {};
  return *value;
}

std::vector<std::string> UIDevice_Capabilities::capabilityArray() const {
  return kg::devinfo::supportedCapabilities(
      [this](std::string_view key) { return supportsCapability(std::string(key)); });
}

void UIDevice_Capabilities::scanCapabilities() const {
  std::optional<std::string> name;
  if (auto value = fetchCapability(kg::devinfo::kMarketingNameKey)) {
    name = NSStringWithFormat("%@", *value);
  }
  kg::devinfo::writeStandardOutput(kg::devinfo::capabilityScanReport(
      name, [this](std::string_view key) { return supportsCapability(std::string(key)); }));
}

/*
 * Reads the device's fixed figures in one go and keeps them for the process, reading again only
 * when the current device's identifier differs from the stored one.
 */
#include "DeviceFigures.h"

#include <UIKit/UIDevice.h>
#include <VitalsDevice/DeviceFunctions.h>
#include <VitalsDevice/UIDevice+Hardware.h>
#include <VitalsDevice/UIDevice+IOKit_Extensions.h>

namespace kg::vitals {

namespace {

DeviceFigures readFigures(std::string uniqueIdentifier) {
  const UIDevice_Hardware hardware;
  const UIDevice_IOKit_Extensions registry;
  return {.uniqueIdentifier = std::move(uniqueIdentifier),
          .device = kg::devinfo::deviceInfo(),
          .firmware = kg::devinfo::firmwareInfo(),
          .serialNumber = registry.serialnumber(),
          .imei = registry.imei(),
          .cpuFrequency = hardware.cpuFrequency(),
          .busFrequency = hardware.busFrequency(),
          .platformCode = hardware.platformCode(),
          .bootSeconds = kg::devinfo::getBootTime()};
}

}  // namespace

// Only the main thread lays out pages.
const DeviceFigures& deviceFigures() {
  // Nothing locks this cache, so calls must stay on one thread. The returned reference stays
  // valid, but a change of device overwrites the figures behind it.
  static std::optional<DeviceFigures> figures;
  std::string identifier = UIDevice::currentDevice()->uniqueIdentifier();
  // The identifier is fetched on every call; the costlier set only when this test fails.
  if (!figures || figures->uniqueIdentifier != identifier) {
    figures = readFigures(std::move(identifier));
  }
  return *figures;
}

}  // namespace kg::vitals

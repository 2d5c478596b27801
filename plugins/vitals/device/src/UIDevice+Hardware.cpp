#include <DeviceFormats.h>
#include <KGBSD/BSD.h>
#include <ModelTables.h>
#include <NetworkFormats.h>
#include <UIKit/UIScreen.h>
#include <VitalsDevice/UIDevice+Hardware.h>

#include <cstring>
#include <vector>

#include "StandardStreams.h"

namespace {

// The file system whose sizes the disk figures give.
constexpr const char* kHomeDirectory = "/private/var/mobile";

std::optional<struct kg::bsd::statfs> homeFileSystem() {
  struct kg::bsd::statfs st {};
  if (kg::bsd::statfs(kHomeDirectory, &st) != 0) return {};
  return st;
}

}  // namespace

std::string UIDevice_Hardware::platform() const {
  return getSysInfoByName("hw.machine");
}

std::string UIDevice_Hardware::hwmodel() const {
  return getSysInfoByName("hw.model");
}

std::uint32_t UIDevice_Hardware::cpuFrequency() const {
  return getSysInfo(kg::bsd::HW_CPU_FREQ);
}

std::uint32_t UIDevice_Hardware::busFrequency() const {
  return getSysInfo(kg::bsd::HW_BUS_FREQ);
}

std::uint32_t UIDevice_Hardware::totalMemory() const {
  return getSysInfo(kg::bsd::HW_PHYSMEM);
}

std::uint32_t UIDevice_Hardware::userMemory() const {
  return getSysInfo(kg::bsd::HW_USERMEM);
}

std::string UIDevice_Hardware::getSysInfoByName(const char* name) {
  size_t size = 0;
  if (kg::bsd::sysctlbyname(name, nullptr, &size, nullptr, 0) != 0 || size == 0) return {};
  std::vector<char> buffer(size);
  if (kg::bsd::sysctlbyname(name, buffer.data(), &size, nullptr, 0) != 0) return {};
  // The value's NUL, if any, ends the text.
  return std::string(buffer.data(), strnlen(buffer.data(), size));
}

std::uint32_t UIDevice_Hardware::getSysInfo(unsigned number) {
  int mib[2] = {kg::bsd::CTL_HW, static_cast<int>(number)};
  std::uint32_t value = 0;
  size_t size = sizeof(value);
  if (kg::bsd::sysctl(mib, 2, &value, &size, nullptr, 0) != 0) return 0;
  return value;
}

int UIDevice_Hardware::platformType() const {
  return kg::devinfo::platformTypeFor(platform(), UIScreen::mainScreen()->bounds().size.width);
}

std::string UIDevice_Hardware::platformString() const {
  return kg::devinfo::platformStringFor(platformType());
}

std::string UIDevice_Hardware::platformCode() const {
  return kg::devinfo::platformCodeFor(platformType());
}

std::optional<std::uint64_t> UIDevice_Hardware::totalDiskSpace() const {
  auto st = homeFileSystem();
  if (!st) return {};
  return st->f_blocks * st->f_bsize;
}

std::optional<std::uint64_t> UIDevice_Hardware::freeDiskSpace() const {
  auto st = homeFileSystem();
  if (!st) return {};
  return st->f_bavail * st->f_bsize;
}

std::optional<std::string> UIDevice_Hardware::macaddress() const {
  int mib[6] = {kg::bsd::CTL_NET, PF_ROUTE, 0, kg::bsd::AF_LINK, kg::bsd::NET_RT_IFLIST, 0};
  mib[5] = static_cast<int>(kg::bsd::if_nametoindex("en0"));
  if (mib[5] == 0) {
    kg::devinfo::writeStandardOutput("Error: if_nametoindex error\n");
    return {};
  }
  size_t size = 0;
  if (kg::bsd::sysctl(mib, 6, nullptr, &size, nullptr, 0) < 0) {
    kg::devinfo::writeStandardOutput("Error: sysctl, take 1\n");
    return {};
  }
  std::vector<std::uint8_t> buffer;
  try {
    buffer.resize(size);
  } catch (const std::bad_alloc&) {
    kg::devinfo::writeStandardOutput("Could not allocate memory. error!\n");
    return {};
  }
  if (kg::bsd::sysctl(mib, 6, buffer.data(), &size, nullptr, 0) < 0) {
    kg::devinfo::writeStandardOutput("Error: sysctl, take 2");
    return {};
  }
  buffer.resize(size);
  auto bytes = kg::devinfo::linkAddressFromInterfaceMessage(buffer);
  if (!bytes) return {};
  return kg::devinfo::macAddressText(*bytes);
}

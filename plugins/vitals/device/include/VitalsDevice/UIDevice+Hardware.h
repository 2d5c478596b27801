#pragma once
// UIDevice(Hardware): the model, its names and board code, the hardware
// kernel variables, disk sizes and the WiFi link-level address. Every call
// asks the platform afresh.
#include <UIKit/UIDevice.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class UIDevice_Hardware {
 public:
  explicit UIDevice_Hardware(std::shared_ptr<UIDevice> device = UIDevice::currentDevice())
      : device_(std::move(device)) {}

  std::string platform() const;  // "hw.machine"
  std::string hwmodel() const;   // "hw.model"
  std::uint32_t cpuFrequency() const;
  std::uint32_t busFrequency() const;
  std::uint32_t totalMemory() const;
  std::uint32_t userMemory() const;

  // A text kernel variable; empty when it cannot be read.
  static std::string getSysInfoByName(const char* name);
  // A hardware kernel variable {CTL_HW, number} in 4 bytes; 0 when it cannot be read.
  static std::uint32_t getSysInfo(unsigned number);

  int platformType() const;
  std::string platformString() const;
  std::string platformCode() const;

  // Bytes of the file system that holds the home directory; nothing when it
  // cannot be read.
  std::optional<std::uint64_t> totalDiskSpace() const;
  std::optional<std::uint64_t> freeDiskSpace() const;

  // "en0"'s link-level address as "%02X:...:%02X"; nothing, with one line on
  // standard output, when it cannot be read.
  std::optional<std::string> macaddress() const;

 private:
  std::shared_ptr<UIDevice> device_;
};

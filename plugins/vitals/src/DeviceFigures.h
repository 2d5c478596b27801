#pragma once
// The device's figures that cannot change while the process runs: its
// model's name and board code, firmware, serial number, IMEI, frequencies,
// unique identifier and boot time. A device's profile is written only while
// it is shut down and a reboot starts every process again, so they are read
// once; the unique identifier tells apart the devices of a process that uses
// several in turn.
#include <cstdint>
#include <optional>
#include <string>

namespace kg::vitals {

struct DeviceFigures {
  std::string uniqueIdentifier;
  std::string device;  // the marketing name
  std::string firmware;
  std::optional<std::string> serialNumber;
  std::optional<std::string> imei;
  std::uint32_t cpuFrequency = 0;
  std::uint32_t busFrequency = 0;
  std::string platformCode;
  std::optional<std::int64_t> bootSeconds;
};

const DeviceFigures& deviceFigures();

}  // namespace kg::vitals

#pragma once
// UIDevice(IOKit_Extensions): identity texts from the IO registry's device tree.
#include <UIKit/UIDevice.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class UIDevice_IOKit_Extensions {
 public:
  explicit UIDevice_IOKit_Extensions(std::shared_ptr<UIDevice> device = UIDevice::currentDevice())
      : device_(std::move(device)) {}

  std::optional<std::string> imei() const;
  std::optional<std::string> serialnumber() const;
  std::optional<std::string> backlightlevel() const;

 private:
  std::shared_ptr<UIDevice> device_;
};

namespace kg::devinfo {
// The pieces of the device-tree property `key` split at its NULs; nothing
// when no entry has it as non-empty data.
std::optional<std::vector<std::string>> getValue(const std::string& key);
}  // namespace kg::devinfo

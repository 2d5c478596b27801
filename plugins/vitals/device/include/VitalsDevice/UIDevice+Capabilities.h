#pragma once
// UIDevice(Capabilities): the device's capability answers, from
// GraphicsServices resolved at run time; without it, no capability and no
// value.
#include <KGPropertyList/Plist.h>
#include <UIKit/UIDevice.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class UIDevice_Capabilities {
 public:
  explicit UIDevice_Capabilities(std::shared_ptr<UIDevice> device = UIDevice::currentDevice())
      : device_(std::move(device)) {}

  bool supportsCapability(const std::string& key) const;
  // The caller's own copy of the key's value.
  std::optional<plist::Value> fetchCapability(const std::string& key) const;
  // The known keys, in list order, that the device supports.
  std::vector<std::string> capabilityArray() const;
  // Writes the marketing name and a Yes/No line per key to standard output.
  void scanCapabilities() const;

 private:
  std::shared_ptr<UIDevice> device_;
};

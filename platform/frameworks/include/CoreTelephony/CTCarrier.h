#pragma once
// The subscriber's carrier, from the device's profile.
#include <Foundation/NSObject.h>

#include <optional>
#include <string>

class CTCarrier : public NSObject {
 public:
  virtual std::optional<std::string> carrierName() const = 0;
  virtual std::optional<std::string> mobileCountryCode() const = 0;
  virtual std::optional<std::string> mobileNetworkCode() const = 0;
  virtual std::optional<std::string> isoCountryCode() const = 0;
  virtual bool allowsVOIP() const = 0;
};

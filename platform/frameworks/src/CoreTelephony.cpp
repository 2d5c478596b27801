// CoreTelephony, a shared object at its device path: the registration
// functions and the network information class, registered when loaded.
#include <CoreTelephony/CTRegistration.h>
#include <KGDevice/Profile.h>
#include <KGDevice/State.h>

namespace {

using kg::device::Radio;

std::optional<std::string> present(const std::string& text) {
  if (text.empty()) return std::nullopt;
  return text;
}

class Carrier : public CTCarrier {
 public:
  explicit Carrier(kg::device::Profile profile) : profile_(std::move(profile)) {}
  std::optional<std::string> carrierName() const override { return present(profile_.carrierName); }
  std::optional<std::string> mobileCountryCode() const override {
    return present(profile_.mobileCountryCode);
  }
  std::optional<std::string> mobileNetworkCode() const override {
    return present(profile_.mobileNetworkCode);
  }
  std::optional<std::string> isoCountryCode() const override {
    return present(profile_.isoCountryCode);
  }
  bool allowsVOIP() const override { return true; }

 private:
  kg::device::Profile profile_;
};

class NetworkInfo : public CTTelephonyNetworkInfo {
 public:
  std::shared_ptr<CTCarrier> subscriberCellularProvider() const override {
    auto profile = kg::device::currentProfile();
    if (!profile.hasCellular) return nullptr;
    return std::make_shared<Carrier>(std::move(profile));
  }
};

[[maybe_unused]] const bool registered = kg::registerClassOf<NetworkInfo>("CTTelephonyNetworkInfo");

}  // namespace

bool CTRegistrationGetCellularDataIsEnabled() {
  return kg::device::radioEnabled(Radio::CellularData);
}

void CTRegistrationSetCellularDataIsEnabled(bool enabled) {
  if (!kg::device::currentProfile().hasCellular) return;
  kg::device::setRadioEnabled(Radio::CellularData, enabled);
}

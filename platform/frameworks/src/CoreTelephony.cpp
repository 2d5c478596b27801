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

// The carrier's figures as the profile gave them when it was asked for.
class Carrier : public CTCarrier {
 public:
  explicit Carrier(const kg::device::Profile& profile)
      : name_(present(profile.carrierName)),
        countryCode_(present(profile.mobileCountryCode)),
        networkCode_(present(profile.mobileNetworkCode)),
        isoCountryCode_(present(profile.isoCountryCode)) {}
  std::optional<std::string> carrierName() const override { return name_; }
  std::optional<std::string> mobileCountryCode() const override { return countryCode_; }
  std::optional<std::string> mobileNetworkCode() const override { return networkCode_; }
  std::optional<std::string> isoCountryCode() const override { return isoCountryCode_; }
  bool allowsVOIP() const override { return true; }

 private:
  std::optional<std::string> name_, countryCode_, networkCode_, isoCountryCode_;
};

class NetworkInfo : public CTTelephonyNetworkInfo {
 public:
  std::shared_ptr<CTCarrier> subscriberCellularProvider() const override {
    const auto& profile = kg::device::currentProfile();
    if (!profile.hasCellular) return nullptr;
    return std::make_shared<Carrier>(profile);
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

#pragma once
// Telephony network information. CoreTelephony is a shared object at its
// device path (kCoreTelephonyPath); the class is registered by name when it
// is loaded. `create()` loads it as a program linked against it would and
// gives nothing when the device has no CoreTelephony.
#include <CoreTelephony/CTCarrier.h>
#include <Foundation/NSObject.h>
#include <KGRuntime/PrivateSymbols.h>

#include <memory>

inline constexpr const char* kCoreTelephonyPath =
    "/System/Library/Frameworks/CoreTelephony.framework/CoreTelephony";

class CTTelephonyNetworkInfo : public NSObject {
 public:
  // The carrier of the SIM; nothing on models without a cellular radio.
  virtual std::shared_ptr<CTCarrier> subscriberCellularProvider() const = 0;

  static std::shared_ptr<CTTelephonyNetworkInfo> create() {
    if (!kg::resolvePrivateFunction(kCoreTelephonyPath, "CTRegistrationGetCellularDataIsEnabled")) {
      return nullptr;
    }
    Class cls = NSClassFromString("CTTelephonyNetworkInfo");
    return cls ? std::dynamic_pointer_cast<CTTelephonyNetworkInfo>(cls->createInstance()) : nullptr;
  }
};

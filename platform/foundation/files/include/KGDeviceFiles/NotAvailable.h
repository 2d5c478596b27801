#pragma once
// Platform behaviour that is not built says so rather than faking success.
// The first call of each class and method in a process logs
// "<class> <method> is not available on this device"; every call returns the
// answer the method documents for "nothing" (false, 0, no object, no text).
//
//   bool CLLocationManager::headingAvailable() {
//     KG_NOT_AVAILABLE("CLLocationManager", "headingAvailable", false);
//   }
//   void UIApplication::openURL(const std::string&) {
//     KG_NOT_AVAILABLE("UIApplication", "openURL:");
//   }
#include <string_view>

namespace kg {

// Logs the line the first time for this class and method; true then.
bool reportNotAvailable(std::string_view className, std::string_view method);

}  // namespace kg

// Reports and returns the empty answer given (nothing for a void method).
#define KG_NOT_AVAILABLE(className, method, ...)     \
  do {                                               \
    ::kg::reportNotAvailable((className), (method)); \
    return __VA_ARGS__;                              \
  } while (0)

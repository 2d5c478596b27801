/*
 * Logs a missing method once per class and method pair for the life of the process, and returns
 * true only to the call that logs it.
 */
#include <Foundation/NSLog.h>
#include <KGDeviceFiles/NotAvailable.h>

#include <mutex>
#include <set>
#include <string>
#include <utility>

namespace kg {

bool reportNotAvailable(std::string_view className, std::string_view method) {
  static std::mutex mutex;
  static std::set<std::pair<std::string, std::string>> reported;
  {
    std::lock_guard lock(mutex);
    if (!reported.emplace(className, method).second) return false;
  }
  NSLog("%@ %@ is not available on this device", std::string(className), std::string(method));
  return true;
}

}  // namespace kg

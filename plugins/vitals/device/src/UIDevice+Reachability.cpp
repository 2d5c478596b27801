#include <Foundation/NSRunLoop.h>
#include <HTTPText.h>
#include <KGBSD/unistd.h>
#include <KGRuntime/PrivateSymbols.h>
#include <NetworkFormats.h>
#include <ReachabilityRules.h>
#include <Shared/Settings.h>
#include <SpringBoardServices/SpringBoardServices.h>
#include <SystemConfiguration/SCNetworkReachability.h>
#include <UIKit/UIAlertView.h>
#include <VitalsDevice/InterfaceList.h>
#include <VitalsDevice/UIDevice+Reachability.h>
#include <VitalsDevice/wwanconnect.h>
#include <arpa/inet.h>
#include <netdb.h>

#include <cstring>

#include "PublicAddress.h"
#include "StandardStreams.h"

namespace {

using namespace kg::devinfo;

constexpr const char* kFlagsError = "Error. Could not recover network reachability flags\n";
// Reading the public address gives up after this much real time.
constexpr double kPublicAddressTimeout = 30;

// The link-local network's reachability target, the flags read last, its
// watcher and the open cellular link.
SCNetworkReachabilityRef reachability;
SCNetworkReachabilityFlags connectionFlagsRead = 0;
std::weak_ptr<NSObject> reachabilityWatcher;
MyStreamInfo* myInfoPtr = nullptr;
int myClientRefCon = 0;

void reachabilityCallback(SCNetworkReachabilityRef, SCNetworkReachabilityFlags, void*) {
  if (auto watcher = std::dynamic_pointer_cast<ReachabilityWatcher>(reachabilityWatcher.lock())) {
    watcher->reachabilityChanged();
  }
}

void myClientCallback(void* refCon) {
  writeStandardOutput(NSStringWithFormat("myClientCallback entered - value from refCon is %d\n",
                                         *static_cast<int*>(refCon)));
}

std::string settingOr(const char* key, const char* fallback) {
  auto value = kg::shared::settingString(key);
  return value && !value->empty() ? *value : fallback;
}

// The device's own local name is answered as its multicast-DNS responder
// would, with the device's WiFi address (loopback while it has none); other
// names go to the resolver.
std::optional<std::string> resolveIPv4(const std::string& name,
                                       const std::optional<std::string>& ownName) {
  if (ownName && name == *ownName) {
    auto entries = readInterfaceList();
    if (entries) {
      if (auto wifi = firstNonLoopbackIPv4(*entries, "en0")) return wifi;
    }
    return "127.0.0.1";
  }
  addrinfo hints{};
  hints.ai_family = AF_INET;
  addrinfo* found = nullptr;
  if (int error = getaddrinfo(name.c_str(), nullptr, &hints, &found); error != 0) {
    writeStandardError(NSStringWithFormat("resolv: %s\n", gai_strerror(error)));
    return {};
  }
  const auto* address = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
  std::string text = dottedAddress(address->sin_addr.s_addr);
  freeaddrinfo(found);
  return text;
}

// Every address of the device's interfaces, as the current host lists them.
std::size_t currentHostAddressCount() {
  auto entries = readInterfaceList();
  if (!entries) return 0;
  std::size_t count = 0;
  for (const auto& entry : *entries) {
    if (entry.family == kFamilyIPv4 || entry.family == kFamilyIPv6) ++count;
  }
  return count;
}

}  // namespace

std::optional<std::string> UIDevice_Reachability::hostname() const {
  char name[256] = {};
  if (kg::bsd::gethostname(name, 255) != 0) return {};
  return localHostName(name);
}

std::optional<std::string> UIDevice_Reachability::getIPAddressForHost(
    const std::string& name) const {
  return resolveIPv4(name, hostname());
}

std::optional<std::string> UIDevice_Reachability::localIPAddress() const {
  auto name = hostname();
  if (!name) return {};
  return getIPAddressForHost(*name);
}

std::optional<std::string> UIDevice_Reachability::localWiFiIPAddress() const {
  auto entries = readInterfaceList();
  if (!entries) return {};
  return firstNonLoopbackIPv4(*entries, "en0");
}

std::string UIDevice_Reachability::whatismyipdotcom() const {
  auto answer = fetchHTTPText(settingOr(kKestrelgatePublicAddressURL, kDefaultPublicAddressURL),
                              kPublicAddressTimeout);
  return answer.body ? *answer.body : answer.errorDescription;
}

bool UIDevice_Reachability::networkAvailable() const {
  pingReachabilityInternal();
  return networkAvailableFromFlags(connectionFlagsRead);
}

bool UIDevice_Reachability::activeWWAN() const {
  return networkAvailable() && (connectionFlagsRead & kReachabilityIsWWAN);
}

bool UIDevice_Reachability::activeWLAN() const {
  return localWiFiIPAddress().has_value();
}

bool UIDevice_Reachability::networkAvailableByNSHost() const {
  const std::size_t count = currentHostAddressCount();
  if (count != 1) return true;
  return networkAvailableByHost(count, localIPAddress());
}

bool UIDevice_Reachability::hostAvailable(const std::string& name) const {
  auto dotted = getIPAddressForHost(name);
  if (!dotted) {
    writeStandardOutput("Error recovering IP address from host name\n");
    return false;
  }
  kg::bsd::sockaddr_in address{};
  if (!addressFromString(dotted, &address)) {
    writeStandardOutput(NSStringWithFormat("Error recovering sockaddr address from %s\n", *dotted));
    return false;
  }
  auto target = SCNetworkReachabilityCreateWithAddress(
      kCFAllocatorDefault, reinterpret_cast<const kg::bsd::sockaddr*>(&address));
  SCNetworkReachabilityFlags flags = 0;
  if (!target || !SCNetworkReachabilityGetFlags(target, &flags)) {
    writeStandardOutput(kFlagsError);
    return false;
  }
  return flags & kReachabilityReachable;
}

bool UIDevice_Reachability::performWiFiCheck() const {
  if (networkAvailable() && activeWLAN()) return true;
  kg::performAfterDelay(kWiFiAlertDelay, [] { privateShowAlert(kWiFiRequiredAlert); });
  return false;
}

void UIDevice_Reachability::showAlertTitled(const std::string& title) {
  UIAlertView::initWithTitle(title, "", {}, "OK")->show();
}

void UIDevice_Reachability::pingReachabilityInternal() {
  if (!reachability) {
    kg::bsd::sockaddr_in linkLocal{};
    linkLocal.sin_len = sizeof linkLocal;
    linkLocal.sin_family = AF_INET;
    linkLocal.sin_addr.s_addr = htonl(0xA9FE0000);  // 169.254.0.0
    reachability = SCNetworkReachabilityCreateWithAddress(
        kCFAllocatorDefault, reinterpret_cast<const kg::bsd::sockaddr*>(&linkLocal));
  }
  SCNetworkReachabilityFlags flags = 0;
  if (!reachability || !SCNetworkReachabilityGetFlags(reachability, &flags)) {
    writeStandardOutput(kFlagsError);
    return;
  }
  connectionFlagsRead = flags;
}

std::uint32_t UIDevice_Reachability::connectionFlags() {
  return connectionFlagsRead;
}

bool UIDevice_Reachability::addressFromString(const std::optional<std::string>& text,
                                              kg::bsd::sockaddr_in* address) {
  if (!text || !address) return false;
  auto parsed = parseDottedAddress(*text);
  if (!parsed) return false;
  std::memset(address, 0, sizeof *address);
  address->sin_len = sizeof *address;
  address->sin_family = AF_INET;
  address->sin_addr.s_addr = *parsed;
  return true;
}

std::optional<std::string> UIDevice_Reachability::stringFromAddress(
    const kg::bsd::sockaddr* address) {
  if (!address || address->sa_family != AF_INET) return {};
  const auto* in = reinterpret_cast<const kg::bsd::sockaddr_in*>(address);
  return addressAndPort(in->sin_addr.s_addr, ntohs(in->sin_port));
}

bool UIDevice_Reachability::scheduleReachabilityWatcher(const id& watcher) {
  if (!std::dynamic_pointer_cast<ReachabilityWatcher>(watcher)) {
    NSLog("Watcher must conform to ReachabilityWatcher protocol. Cannot continue.");
    return false;
  }
  pingReachabilityInternal();
  reachabilityWatcher = watcher;
  SCNetworkReachabilityContext context{0, watcher.get(), nullptr, nullptr, nullptr};
  if (!reachability ||
      !SCNetworkReachabilitySetCallback(reachability, reachabilityCallback, &context)) {
    NSLog("Error: Could not set reachability callback");
    return false;
  }
  if (!SCNetworkReachabilityScheduleWithRunLoop(reachability, CFRunLoopGetCurrent(),
                                                kCFRunLoopCommonModes)) {
    NSLog("Error: Could not schedule reachability");
    SCNetworkReachabilitySetCallback(reachability, nullptr, nullptr);
    return false;
  }
  return true;
}

void UIDevice_Reachability::unscheduleReachabilityWatcher() {
  SCNetworkReachabilitySetCallback(reachability, nullptr, nullptr);
  if (SCNetworkReachabilityUnscheduleFromRunLoop(reachability, CFRunLoopGetCurrent(),
                                                 kCFRunLoopCommonModes)) {
    NSLog("Unscheduled reachability");
  } else {
    NSLog("Error: Could not unschedule reachability");
  }
  reachability.reset();
  reachabilityWatcher.reset();
}

bool UIDevice_Reachability::forceWWAN() {
  myInfoPtr = StartWWAN(myClientCallback, &myClientRefCon);
  NSLog(myInfoPtr ? "Started WWAN" : "Failed to start WWAN");
  return myInfoPtr != nullptr;
}

void UIDevice_Reachability::shutdownWWAN() {
  if (!myInfoPtr) return;
  StopWWAN(myInfoPtr);
  myInfoPtr = nullptr;
}

bool UIDevice_Reachability::hasWWANLink() {
  return myInfoPtr != nullptr;
}

void UIDevice_Reachability::setAPMode(bool enabled) {
  auto serverPort = kg::resolvePrivateFunctionAs<SBSSpringBoardServerPortFunction>(
      kUIKitLibraryPath, "SBSSpringBoardServerPort");
  if (!serverPort) return;
  const std::uint32_t port = serverPort();
  auto setAirplaneMode = kg::resolvePrivateFunctionAs<SBSetAirplaneModeEnabledFunction>(
      kSpringBoardServicesPath, "SBSetAirplaneModeEnabled");
  if (setAirplaneMode) setAirplaneMode(port, enabled);
}

#pragma once
// UIDevice(Reachability): host name and addresses, reachability of the
// link-local network, the public address, and the cellular data link.
#include <Foundation/NSLog.h>
#include <Foundation/NSObject.h>
#include <KGBSD/socket.h>
#include <UIKit/UIDevice.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// Told when the reachability of the link-local network changes.
class ReachabilityWatcher {
 public:
  virtual ~ReachabilityWatcher() = default;
  virtual void reachabilityChanged() = 0;
};

namespace kg::devinfo {
// Main settings keys for the outside web service: the what-is-my-IP URL
// ("http://host[:port]/path") and the host ("name" or "name:port", port 80
// unless given) that raises the cellular link.
inline constexpr const char* kKestrelgatePublicAddressURL = "kKestrelgatePublicAddressURL";
inline constexpr const char* kKestrelgateWWANHost = "kKestrelgateWWANHost";
inline constexpr const char* kDefaultPublicAddressURL = "http://checkip.amazonaws.com/";
inline constexpr const char* kDefaultWWANHost = "checkip.amazonaws.com";
}  // namespace kg::devinfo

class UIDevice_Reachability {
 public:
  explicit UIDevice_Reachability(std::shared_ptr<UIDevice> device = UIDevice::currentDevice())
      : device_(std::move(device)) {}

  std::optional<std::string> hostname() const;
  std::optional<std::string> getIPAddressForHost(const std::string& name) const;
  std::optional<std::string> localIPAddress() const;
  std::optional<std::string> localWiFiIPAddress() const;
  std::string whatismyipdotcom() const;

  bool networkAvailable() const;
  bool activeWWAN() const;
  bool activeWLAN() const;
  bool networkAvailableByNSHost() const;
  bool hostAvailable(const std::string& name) const;
  bool performWiFiCheck() const;

  // An alert titled with the formatted text and one "OK" button; nothing
  // without a format.
  template <class... A>
  static void privateShowAlert(const char* format, const A&... args) {
    if (format) showAlertTitled(NSStringWithFormat(format, args...));
  }

  static void pingReachabilityInternal();
  static std::uint32_t connectionFlags();

  static bool addressFromString(const std::optional<std::string>& text,
                                kg::bsd::sockaddr_in* address);
  static std::optional<std::string> stringFromAddress(const kg::bsd::sockaddr* address);

  // The watcher must be a ReachabilityWatcher; it is not kept alive.
  static bool scheduleReachabilityWatcher(const id& watcher);
  static void unscheduleReachabilityWatcher();

  static bool forceWWAN();
  static void shutdownWWAN();
  static bool hasWWANLink();

  static void setAPMode(bool enabled);

 private:
  static void showAlertTitled(const std::string& title);
  std::shared_ptr<UIDevice> device_;
};

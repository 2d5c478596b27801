#include <CoreFoundation/CFNotificationCenter.h>
#include <KGDevice/Profile.h>
#include <KGDevice/State.h>
#include <SystemConfiguration/SCNetworkReachability.h>
#include <arpa/inet.h>

#include <cstring>
#include <string>

struct __SCNetworkReachability : std::enable_shared_from_this<__SCNetworkReachability> {
  bool loopback = false;
  bool linkLocal = false;
  SCNetworkReachabilityCallBack callback = nullptr;
  void* info = nullptr;
  CFRunLoopRef loop = nullptr;
  SCNetworkReachabilityFlags lastFlags = 0;

  ~__SCNetworkReachability() { stopObserving(); }

  SCNetworkReachabilityFlags flags() const {
    if (loopback) {
      return kSCNetworkReachabilityFlagsReachable | kSCNetworkReachabilityFlagsIsLocalAddress |
             kSCNetworkReachabilityFlagsIsDirect;
    }
    auto state = kg::device::currentState();
    if (state.wifiEnabled) {
      return kSCNetworkReachabilityFlagsReachable |
             (linkLocal ? kSCNetworkReachabilityFlagsIsDirect : 0);
    }
    if (state.cellularData && kg::device::currentProfile().hasCellular && !linkLocal) {
      return kSCNetworkReachabilityFlagsReachable | kSCNetworkReachabilityFlagsIsWWAN |
             kSCNetworkReachabilityFlagsTransientConnection;
    }
    return 0;
  }

  void startObserving() {
    lastFlags = flags();
    CFNotificationCenterAddObserver(CFNotificationCenterGetDarwinNotifyCenter(), this,
                                    radiosChanged, kg::device::kRadioChangedNotification, nullptr,
                                    CFNotificationSuspensionBehaviorDeliverImmediately);
  }
  void stopObserving() {
    CFNotificationCenterRemoveEveryObserver(CFNotificationCenterGetDarwinNotifyCenter(), this);
  }

  // On the main run loop; the callback runs on the target's own loop.
  static void radiosChanged(CFNotificationCenterRef, void* observer, const char*, const void*,
                            const void*) {
    auto self = static_cast<__SCNetworkReachability*>(observer)->shared_from_this();
    if (!self->loop) return;
    std::weak_ptr<__SCNetworkReachability> weak = self;
    self->loop->performBlock([weak] {
      auto target = weak.lock();
      if (!target || !target->loop || !target->callback) return;
      auto now = target->flags();
      if (now == target->lastFlags) return;
      target->lastFlags = now;
      target->callback(target, now, target->info);
    });
  }
};

SCNetworkReachabilityRef SCNetworkReachabilityCreateWithAddress(CFAllocatorRef,
                                                                const kg::bsd::sockaddr* address) {
  if (!address) return nullptr;
  auto target = std::make_shared<__SCNetworkReachability>();
  if (address->sa_family == AF_INET) {
    auto* in = reinterpret_cast<const kg::bsd::sockaddr_in*>(address);
    std::uint32_t host = ntohl(in->sin_addr.s_addr);
    target->loopback = (host >> 24) == 127;
    target->linkLocal = (host >> 16) == 0xa9fe;  // 169.254.0.0/16
  } else if (address->sa_family == AF_INET6) {
    auto* in6 = reinterpret_cast<const kg::bsd::sockaddr_in6*>(address);
    target->loopback = IN6_IS_ADDR_LOOPBACK(&in6->sin6_addr);
    target->linkLocal = IN6_IS_ADDR_LINKLOCAL(&in6->sin6_addr);
  } else {
    return nullptr;
  }
  return target;
}

SCNetworkReachabilityRef SCNetworkReachabilityCreateWithName(CFAllocatorRef, const char* nodename) {
  if (!nodename || !*nodename) return nullptr;
  auto target = std::make_shared<__SCNetworkReachability>();
  std::string name = nodename;
  target->loopback = name == "localhost" || name.starts_with("127.") || name == "::1";
  return target;
}

bool SCNetworkReachabilityGetFlags(SCNetworkReachabilityRef target,
                                   SCNetworkReachabilityFlags* flags) {
  if (!target || !flags) return false;
  *flags = target->flags();
  return true;
}

bool SCNetworkReachabilitySetCallback(SCNetworkReachabilityRef target,
                                      SCNetworkReachabilityCallBack callout,
                                      SCNetworkReachabilityContext* context) {
  if (!target) return false;
  target->callback = callout;
  target->info = callout && context ? context->info : nullptr;
  return true;
}

bool SCNetworkReachabilityScheduleWithRunLoop(SCNetworkReachabilityRef target, CFRunLoopRef runLoop,
                                              CFStringRef) {
  if (!target || !runLoop || target->loop) return false;
  target->loop = runLoop;
  target->startObserving();
  return true;
}

bool SCNetworkReachabilityUnscheduleFromRunLoop(SCNetworkReachabilityRef target,
                                                CFRunLoopRef runLoop, CFStringRef) {
  if (!target || !runLoop || target->loop != runLoop) return false;
  target->stopObserving();
  target->loop = nullptr;
  return true;
}

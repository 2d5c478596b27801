#include <CoreFoundation/CFNotificationCenter.h>
#include <Foundation/NSLog.h>
#include <Foundation/NSRunLoop.h>
#include <KGDevice/RadioOwner.h>
#include <unistd.h>

#include <algorithm>

namespace kg::device {

struct RadioOwner::Impl : std::enable_shared_from_this<Impl> {
  std::int64_t lastScheduled = 0;
  double lastDue = 0;

  void take() {
    State s = currentState();
    Profile profile = currentProfile();
    double now = kg::now();
    for (const auto& change : s.pendingRadioChanges) {
      if (change.sequence <= lastScheduled) continue;
      lastScheduled = change.sequence;
      lastDue = std::max(now + radioDelay(profile, change.radio), lastDue);
      std::weak_ptr<Impl> weak = weak_from_this();
      kg::performAfterDelay(lastDue - now, [weak, change] {
        if (weak.lock()) complete(change);
      });
    }
  }

  static void complete(const PendingRadioChange& change) {
    bool found = false;
    updateState([&](State& s) {
      auto& pending = s.pendingRadioChanges;
      auto it = std::find_if(pending.begin(), pending.end(),
                             [&](const auto& p) { return p.sequence == change.sequence; });
      if (it == pending.end()) return;
      found = true;
      pending.erase(it);
      applyRadio(s, change.radio, change.on);
    });
    if (!found) return;
    NSLog("%@ turned %@", radioName(change.radio), change.on ? "on" : "off");
    notify_post(kRadioChangedNotification);
  }
};

RadioOwner::RadioOwner() : impl_(std::make_shared<Impl>()) {
  CFNotificationCenterAddObserver(
      CFNotificationCenterGetDarwinNotifyCenter(), impl_.get(),
      [](CFNotificationCenterRef, void* observer, const char*, const void*, const void*) {
        static_cast<Impl*>(observer)->take();
      },
      kRadioRequestNotification, nullptr, CFNotificationSuspensionBehaviorDeliverImmediately);
  updateState([](State& s) { s.radioOwnerPid = ::getpid(); });
  impl_->take();
}

RadioOwner::~RadioOwner() {
  CFNotificationCenterRemoveEveryObserver(CFNotificationCenterGetDarwinNotifyCenter(), impl_.get());
}

void RadioOwner::takeRequests() {
  impl_->take();
}

}  // namespace kg::device

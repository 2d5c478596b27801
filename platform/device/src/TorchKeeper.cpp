/*
 * Puts the torch out in the shared state once the process recorded as holding it has ended. The
 * keeper looks when it is built and again at each torch notification; each look first clears a
 * dead holder, then watches the living one through a process descriptor on the main run loop. When
 * that descriptor fires, the same look runs again.
 */
#include <CoreFoundation/CFNotificationCenter.h>
#include <Foundation/NSLog.h>
#include <Foundation/NSRunLoop.h>
#include <KGDevice/State.h>
#include <KGDevice/TorchKeeper.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>

namespace kg::device {
namespace {

// A zombie still answers kill(pid, 0), so its state letter is read too.
bool processGone(int pid) {
  if (pid <= 0) return true;
  // Another error, such as EPERM, still means that the process exists.
  if (::kill(pid, 0) != 0 && errno == ESRCH) return true;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  std::getline(stat, text);
  // The command name stands in parentheses and may contain ')' itself, so the last one counts: in
  // "12 (a) b) Z" the state letter is two places after it.
  auto close = text.rfind(')');
  return close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'Z';
}

}  // namespace

struct TorchKeeper::Impl : std::enable_shared_from_this<Impl> {
  // The torch holder's end is watched through a process descriptor, which
  // the run loop serves in real time whatever the clock.
  int watchedHolder = 0;
  int holderFd = -1;
  int holderSource = 0;

  ~Impl() { unwatch(); }

  void unwatch() {
    // The source goes before the descriptor is closed, as the number could be reused while the
    // loop still served it.
    if (holderSource) NSRunLoop::mainRunLoop().removeFileDescriptor(holderSource);
    if (holderFd >= 0) ::close(holderFd);
    holderSource = 0;
    holderFd = -1;
    watchedHolder = 0;
  }

  void watchTorchHolder() {
    checkTorch();
    int holder = currentState().torchHolderPid;
    if (holder == watchedHolder) return;
    unwatch();
    if (holder == 0) return;
    holderFd = static_cast<int>(::syscall(SYS_pidfd_open, holder, 0));
    // watchedHolder stays 0 here, so the next notification tries again.
    if (holderFd < 0) return;
    watchedHolder = holder;
    std::weak_ptr<Impl> weak = weak_from_this();
    holderSource = NSRunLoop::mainRunLoop().addFileDescriptor(holderFd, [weak] {
      if (auto self = weak.lock()) {
        // An ended process leaves its descriptor readable, so the watch is dropped before looking
        // again.
        self->unwatch();
        self->watchTorchHolder();
      }
    });
  }

  static void checkTorch() {
    int holder = currentState().torchHolderPid;
    if (holder == 0 || !processGone(holder)) return;
    bool putOut = false;
    updateState([&](State& s) {
      // Another process may have taken the torch since the look above; its hold must stand.
      if (s.torchHolderPid != holder) return;
      s.torchHolderPid = 0;
      s.torchLit = false;
      putOut = true;
    });
    if (putOut) NSLog("The torch went out: process %d is gone", holder);
  }
};

TorchKeeper::TorchKeeper() : impl_(std::make_shared<Impl>()) {
  CFNotificationCenterAddObserver(
      CFNotificationCenterGetDarwinNotifyCenter(), impl_.get(),
      [](CFNotificationCenterRef, void* observer, const char*, const void*, const void*) {
        static_cast<Impl*>(observer)->watchTorchHolder();
      },
      kTorchChangedNotification, nullptr, CFNotificationSuspensionBehaviorDeliverImmediately);
  impl_->watchTorchHolder();
}

TorchKeeper::~TorchKeeper() {
  // The observer is a bare pointer to Impl, so it is removed while impl_ still owns the object.
  CFNotificationCenterRemoveEveryObserver(CFNotificationCenterGetDarwinNotifyCenter(), impl_.get());
}

}  // namespace kg::device

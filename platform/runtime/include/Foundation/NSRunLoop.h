#pragma once
// Run loops, timers and delayed calls.
//
// Every thread has its own run loop, created when first asked for; the main
// run loop belongs to the process's initial thread. A pass of a loop serves,
// in order: the blocks queued for it (dispatch_async to the main queue), the
// file-descriptor sources that are readable, and the timers that are due.
// Each kind is taken as a batch at the start of its step, so work scheduled
// while a batch runs waits for the next pass. Timers due at the same moment
// fire in the order they were scheduled.
//
// With the virtual clock (KGRuntime/Clock.h) a waiting main run loop does not sleep
// until its next timer: it moves virtual time to that timer's deadline. It
// still sleeps for real when nothing is scheduled before the end of its run,
// waiting for other threads, file descriptors or a stop.
//
// The main run loop always waits, since other threads may queue blocks for
// it. The loop of any other thread returns from run() and runUntilDate() as
// soon as it has no timer, source or block left.
#include <Foundation/NSObject.h>
#include <KGRuntime/Clock.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

class NSTimer;
class NSRunLoopImpl;

class NSRunLoop {
 public:
  static NSRunLoop& mainRunLoop();
  static NSRunLoop& currentRunLoop();

  NSRunLoop(const NSRunLoop&) = delete;
  NSRunLoop& operator=(const NSRunLoop&) = delete;
  ~NSRunLoop();

  // Runs until CFRunLoopStop stops this run.
  void run();
  // Runs until now() reaches `deadline` (a kg::now() value) or CFRunLoopStop
  // stops this run; true when the deadline was reached, false when stopped.
  // With the virtual clock the remaining time passes instantly.
  bool runUntilDate(double deadline);
  void runFor(double seconds) { runUntilDate(kg::now() + seconds); }
  // Runs until `done()` is true, at most `realTimeoutSeconds` of real time;
  // true when done. For waiting on other processes or threads: it never moves
  // the virtual clock, it only fires the timers that are already due.
  bool runUntil(const std::function<bool()>& done, double realTimeoutSeconds);
  // Stops the innermost run of this loop; with no run in progress the next
  // run returns at once. Any thread may call it.
  void stop();
  bool isRunning() const;

  // Calls `onReadable` on this loop's thread whenever `fd` is readable (or
  // hung up) until removed. Any thread may add or remove a source; the token
  // is positive.
  int addFileDescriptor(int fd, std::function<void()> onReadable);
  void removeFileDescriptor(int token);

  // Queues `block` for the next pass of this loop. Any thread may call it.
  void performBlock(std::function<void()> block);

  // The timer that fires next, as a kg::now() value; nothing when none.
  std::optional<double> nextTimerDate() const;

  // What a pass of the loop served.
  struct Pass {
    bool blocks = false;
    int sources = 0;  // how many file-descriptor sources were called
    bool timers = false;
  };
  // Called on this loop's thread after each pass that served anything (one
  // observer; set it from that thread).
  void setPassObserver(std::function<void(const Pass&)> observer);

 private:
  friend class NSRunLoopImpl;
  friend class NSTimer;
  friend void kg::advanceVirtualClock(double);
  explicit NSRunLoop(bool isMain);
  std::unique_ptr<NSRunLoopImpl> impl_;
};

class NSTimer : public NSObject {
 public:
  // A timer on the current thread's run loop, first due `seconds` from now
  // (negative counts as 0). The run loop holds it until it is invalidated or,
  // for a one-shot timer, has fired.
  static std::shared_ptr<NSTimer> scheduledTimerWithTimeInterval(
      double seconds, bool repeats, std::function<void(NSTimer&)> fire);

  // scheduledTimerWithTimeInterval:target:selector:userInfo:repeats: — the
  // timer holds the target until it is invalidated (or has fired once).
  template <class T>
  static std::shared_ptr<NSTimer> scheduledTimerWithTimeInterval(double seconds,
                                                                 const std::shared_ptr<T>& target,
                                                                 void (T::*selector)(),
                                                                 bool repeats) {
    return scheduledTimerWithTimeInterval(
        seconds, repeats, [target, selector](NSTimer&) { ((*target).*selector)(); });
  }

  // Takes the timer off its run loop; it never fires again. Any thread may
  // call it, also from inside the timer's own callback.
  void invalidate();
  bool isValid() const;
  double timeInterval() const { return interval_; }
  // When it is next due, as a kg::now() value.
  double fireDate() const;

  NSTimer(double interval, bool repeats, std::function<void(NSTimer&)> fire)
      : interval_(interval), repeats_(repeats), fire_(std::move(fire)) {}

 private:
  friend class NSRunLoopImpl;
  const double interval_;
  const bool repeats_;
  std::function<void(NSTimer&)> fire_;
  // Null once invalid; fireDate_ and sequence_ are guarded by the loop's lock.
  std::atomic<NSRunLoopImpl*> loop_{nullptr};
  double fireDate_ = 0;
  std::uint64_t sequence_ = 0;
};

namespace kg {
// Calls `call` once on the current thread's run loop after `delay` seconds.
void performAfterDelay(double delay, std::function<void()> call);
}  // namespace kg

// performSelector:afterDelay: and performSelector:withObject:afterDelay:.
// The scheduled call holds the target and the argument until it has run.
template <class T>
void performSelector(const std::shared_ptr<T>& target, void (T::*selector)(), double afterDelay) {
  kg::performAfterDelay(afterDelay, [target, selector] { ((*target).*selector)(); });
}

template <class T, class A>
void performSelector(const std::shared_ptr<T>& target, void (T::*selector)(A),
                     std::type_identity_t<A> withObject, double afterDelay) {
  kg::performAfterDelay(afterDelay,
                        [target, selector, object = std::decay_t<A>(std::move(withObject))] {
                          ((*target).*selector)(object);
                        });
}

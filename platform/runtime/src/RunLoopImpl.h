#pragma once
#include <poll.h>
// The state behind NSRunLoop, shared with NSTimer and the clock.
#include <Foundation/NSRunLoop.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

class NSRunLoopImpl {
 public:
  static constexpr double kNever = std::numeric_limits<double>::infinity();

  struct RunRequest {
    double deadline = kNever;      // on kg::now()
    double realDeadline = kNever;  // on real monotonic time
    bool stoppable = true;
    // Whether a waiting main loop may move the virtual clock to its next timer.
    bool movesVirtualClock = true;
    const std::function<bool()>* done = nullptr;
  };
  // Finished: a loop of another thread with nothing left to wait for.
  enum class RunResult { Stopped, DeadlineReached, Done, RealTimeout, Finished };

  explicit NSRunLoopImpl(bool isMain);
  ~NSRunLoopImpl();
  NSRunLoopImpl(const NSRunLoopImpl&) = delete;
  NSRunLoopImpl& operator=(const NSRunLoopImpl&) = delete;

  RunResult run(const RunRequest& request);
  void stop();
  bool isRunning() const;
  bool isEmpty() const;
  int addSource(int fd, std::function<void()> onReadable);
  void removeSource(int token);
  void performBlock(std::function<void()> block);
  std::optional<double> nextTimerDate() const;
  std::function<void(const NSRunLoop::Pass&)> passObserver;

  void schedule(const std::shared_ptr<NSTimer>& timer, double fireDate);
  void unschedule(NSTimer& timer);
  static bool isValid(const NSTimer& timer) { return timer.loop_.load() != nullptr; }
  double fireDateOf(const NSTimer& timer) const;

  void wake();
  static void wakeAll();

 private:
  struct Source {
    int fd;
    std::shared_ptr<std::function<void()>> onReadable;
  };
  struct Run {
    bool stoppable;
    std::atomic<bool> stopped{false};
  };
  using TimerKey = std::pair<double, std::uint64_t>;

  // One pass; true when it did any work.
  bool servePass();
  bool runBlocks();
  int serveSources();
  bool fireDueTimers();
  void waitForWork(double realTimeoutSeconds);
  // Polls the wake-up and the sources without waiting, into waited_.
  void pollReady();
  void drainWake();
  // What the wait saw readable, read by the pass that follows it instead of
  // polling again; only the loop's own thread touches it.
  std::vector<pollfd> waited_;
  bool justWaited_ = false;

  const bool isMain_;
  const int wakeFd_;
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> blocks_;
  std::map<int, Source> sources_;
  int nextSourceToken_ = 1;
  std::map<TimerKey, std::shared_ptr<NSTimer>> timers_;
  std::uint64_t nextTimerSequence_ = 0;
  std::vector<Run*> runs_;
  bool pendingStop_ = false;
};

#pragma once
// The watchdog between launchd and SpringBoard: launchd sends a heartbeat
// over a socket pair every second; SpringBoard answers it on its main run
// loop. A SpringBoard that leaves one unanswered for the bound (20 seconds, or
// KG_WATCHDOG_SECONDS) is stuck, and launchd kills it.
#include <sys/types.h>

namespace kg::springboard {

inline constexpr const char* kWatchdogFdVariable = "KG_WATCHDOG_FD";

// launchd's side of one SpringBoard's life.
class Watchdog {
 public:
  Watchdog();
  ~Watchdog();
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  // In the child, before exec: hands SpringBoard its end.
  void handOver();
  // In launchd, after the fork.
  void started();
  // Sends a heartbeat when none is pending and reads answers. True when the
  // pending one has gone unanswered for longer than the bound.
  bool stuck();
  double boundSeconds() const { return bound_; }

 private:
  int launchdEnd_ = -1;
  int springBoardEnd_ = -1;
  double bound_;
  double pendingSince_ = -1;
};

// SpringBoard's side: answers heartbeats on the main run loop, when launchd
// gave it a watchdog.
void answerWatchdog();

}  // namespace kg::springboard

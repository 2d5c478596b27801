/*
 * Measures how long one SpringBoard process leaves a heartbeat unanswered on a socket pair. The
 * pair is made before the fork; afterwards the child calls handOver, the parent calls started and
 * then polls stuck. An object serves a single child, because started closes the parent's copy of
 * the other end. If the pair cannot be made, both ends stay -1 and stuck returns false.
 */
#include "Watchdog.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace kg::springboard {

namespace {

constexpr double kDefaultBoundSeconds = 20;

double steadyNow() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double boundFromEnvironment() {
  const char* text = std::getenv("KG_WATCHDOG_SECONDS");
  // atof gives 0 for text that is no number, so that, like an unset or negative value, falls back
  // to the default.
  double seconds = text && *text ? std::atof(text) : 0;
  return seconds > 0 ? seconds : kDefaultBoundSeconds;
}

}  // namespace

Watchdog::Watchdog() : bound_(boundFromEnvironment()) {
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) == 0) {
    launchdEnd_ = ends[0];
    springBoardEnd_ = ends[1];
    ::fcntl(launchdEnd_, F_SETFL, O_NONBLOCK);
  }
}

Watchdog::~Watchdog() {
  if (launchdEnd_ >= 0) ::close(launchdEnd_);
  if (springBoardEnd_ >= 0) ::close(springBoardEnd_);
}

void Watchdog::handOver() {
  if (springBoardEnd_ < 0) return;
  int fd = ::dup(springBoardEnd_);  // without close-on-exec
  if (fd >= 0) ::setenv(kWatchdogFdVariable, std::to_string(fd).c_str(), 1);
}

void Watchdog::started() {
  if (springBoardEnd_ >= 0) ::close(springBoardEnd_);
  springBoardEnd_ = -1;
}

// Never blocks. Answers are drained before the time is checked, so even a late one clears the
// pending beat. With a bound of 20, a beat sent at 100 counts as stuck only after 120.
bool Watchdog::stuck() {
  if (launchdEnd_ < 0) return false;
  char answer;
  while (::recv(launchdEnd_, &answer, 1, MSG_DONTWAIT) == 1) pendingSince_ = -1;
  double now = steadyNow();
  if (pendingSince_ < 0) {
    static const char beat = 1;
    // A failed send leaves nothing pending, so the next call tries again.
    if (::send(launchdEnd_, &beat, 1, MSG_DONTWAIT | MSG_NOSIGNAL) == 1) pendingSince_ = now;
    return false;
  }
  return now - pendingSince_ > bound_;
}

}  // namespace kg::springboard

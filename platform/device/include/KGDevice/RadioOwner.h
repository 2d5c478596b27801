#pragma once
// The one owner of the device's radios. It runs in the radio daemon that
// launchd starts (or in a test's own process) and carries out every radio
// request of every process in the order asked: each completes after the
// profile's delay on the owner's clock, is written to the state once (and
// leaves the pending list in the same write), and is announced with
// kRadioChangedNotification.
#include <KGDevice/State.h>

#include <memory>

namespace kg::device {

class RadioOwner {
 public:
  // Starts owning on the current (main) run loop: observes requests, and
  // takes up those already pending.
  RadioOwner();
  ~RadioOwner();
  RadioOwner(const RadioOwner&) = delete;
  RadioOwner& operator=(const RadioOwner&) = delete;

  // Schedules every pending request not yet scheduled; requests wake it
  // through kRadioRequestNotification, so callers rarely need this.
  void takeRequests();

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace kg::device

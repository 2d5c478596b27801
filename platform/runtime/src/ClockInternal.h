#pragma once
// Clock internals shared by the run loops.

namespace kg::clock {

// Real monotonic seconds, whatever clock the process uses.
double realNow();
// Moves virtual time forward to `time` (never back) and wakes every run loop
// so that loops of other threads see timers that came due.
void setVirtualTime(double time);
// The wall-clock time (seconds since 1970) that corresponds to now().
double wallNow();

}  // namespace kg::clock

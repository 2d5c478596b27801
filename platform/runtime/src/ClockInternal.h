#pragma once
// Clock internals shared by the run loops.

namespace kg::clock {

// Real monotonic seconds, whatever clock the process uses.
double realNow();
// Moves virtual time forward to `time` (never back) and wakes every run loop
// so that loops of other threads see timers that came due.
void setVirtualTime(double time);
// A moment `time` on the virtual clock's microsecond grid, so that a chain of
// delays and a single delay of their sum reach the very same moment (in
// floating point 0.1 + 0.1 is not 0.2). Real time is returned unchanged.
double onGrid(double time);
// The wall-clock time (seconds since 1970) that corresponds to now().
double wallNow();

}  // namespace kg::clock

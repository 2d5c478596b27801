#pragma once
// The one clock that run loops, timers and delayed calls read.
//
// Programs run on real monotonic time. A test switches the process to a
// virtual clock, which stands still until the test advances it, so that
// delays of any length run instantly and in exact order.
namespace kg {

// Seconds on the process clock: monotonic real time, or virtual time once
// useVirtualClock() was called. Only differences between values mean anything.
double now();

// Switches this process to the virtual clock, starting at the current real
// value of now(); it cannot be switched back. Calling it again does nothing.
void useVirtualClock();
bool usingVirtualClock();

// Moves virtual time forward by `seconds` (switching to the virtual clock if
// needed), firing every main-run-loop timer that falls due on the way in
// deadline order, then scheduling order for equal deadlines, each at its own
// virtual moment; main-queue blocks and ready file-descriptor sources are
// served at each step as in any pass of the loop. Call it on the main thread.
// A nested run started by a timer callback may move time further than asked;
// the clock never goes back.
void advanceVirtualClock(double seconds);

}  // namespace kg

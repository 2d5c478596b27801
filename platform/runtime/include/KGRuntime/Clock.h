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
// Joins a virtual clock that another process of the device keeps: this
// process switches to it at the virtual moment `moment`, which is the
// wall-clock time `wallSeconds` (seconds since 1970). Does nothing once the
// process uses the virtual clock.
void useVirtualClock(double moment, double wallSeconds);
bool usingVirtualClock();
// Seconds since 1970 as dates read them; they move with the virtual clock.
double wallNow();

// Moves virtual time forward by `seconds` (switching to the virtual clock if
// needed), firing every main-run-loop timer that falls due on the way in
// deadline order, then scheduling order for equal deadlines, each at its own
// virtual moment; main-queue blocks and ready file-descriptor sources are
// served at each step as in any pass of the loop. Call it on the main thread.
// A nested run started by a timer callback may move time further than asked;
// the clock never goes back.
void advanceVirtualClock(double seconds);

}  // namespace kg

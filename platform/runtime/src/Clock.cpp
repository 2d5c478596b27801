/*
 * Answers time queries from the real system clocks or, once a flag is raised, from a few
 * process-wide atomics. A switch to virtual time is one-way and serialised by a mutex; it stores
 * the virtual time and the wall-clock anchor before raising the flag, so a reader that sees the
 * flag also sees them. From then on setVirtualTime alone moves the time, and dates are derived
 * from it.
 */
#include <Foundation/NSLog.h>
#include <KGRuntime/Clock.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>

#include "ClockInternal.h"
#include "RunLoopImpl.h"

namespace {

std::atomic<bool> virtualOn{false};
std::atomic<double> virtualTime{0};
// Wall-clock and virtual time at the switch, so that dates move with the
// virtual clock.
std::atomic<double> wallAtSwitch{0};
std::atomic<double> virtualAtSwitch{0};
std::mutex switchMutex;

double realWallNow() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

namespace kg {

double now() {
  if (virtualOn.load(std::memory_order_acquire)) return virtualTime.load();
  return clock::realNow();
}

void useVirtualClock() {
  std::lock_guard lock(switchMutex);
  if (virtualOn.load()) return;
  // A whole second, so that sums of short delays in tests stay exact.
  double start = std::ceil(clock::realNow());
  virtualTime.store(start);
  virtualAtSwitch.store(start);
  wallAtSwitch.store(realWallNow());
  virtualOn.store(true, std::memory_order_release);
  kg::setLogClock(&kg::wallNow);
}

void useVirtualClock(double moment, double wallSeconds) {
  std::lock_guard lock(switchMutex);
  if (virtualOn.load()) return;
  virtualTime.store(moment);
  virtualAtSwitch.store(moment);
  wallAtSwitch.store(wallSeconds);
  virtualOn.store(true, std::memory_order_release);
  kg::setLogClock(&kg::wallNow);
}

double wallNow() {
  return clock::wallNow();
}

bool usingVirtualClock() {
  return virtualOn.load(std::memory_order_acquire);
}

namespace clock {

double realNow() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void setVirtualTime(double time) {
  double current = virtualTime.load();
  // A failed exchange reloads `current`, so the loop ends once this time is stored or another
  // thread has already gone as far. An earlier `time` stores nothing, yet the loops are still
  // woken.
  while (time > current && !virtualTime.compare_exchange_weak(current, time)) {
  }
  NSRunLoopImpl::wakeAll();
}

double onGrid(double time) {
  if (!usingVirtualClock() || !std::isfinite(time)) return time;
  // Under the virtual clock 0.30000000000000004 becomes 0.3.
  return std::round(time * 1e6) / 1e6;
}

double wallNow() {
  if (!usingVirtualClock()) return realWallNow();
  // Switched at virtual 100 and wall 5000, a virtual time of 103.5 gives 5003.5.
  return wallAtSwitch.load() + (virtualTime.load() - virtualAtSwitch.load());
}

}  // namespace clock
}  // namespace kg

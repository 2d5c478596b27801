/*
 * Ends the process in two steps: a request stores its status and queues a block on the main run
 * loop, and that block exits unless a command is being handled, in which case the status stays for
 * pendingExit to report.
 */
#include "Lifecycle.h"

#include <Foundation/NSLog.h>
#include <Foundation/NSRunLoop.h>
#include <KGDevice/State.h>
#include <KGRuntime/Clock.h>
#include <unistd.h>

#include <cstdio>

namespace kg::springboard {
namespace {
std::optional<int> pending;
bool handlingCommand = false;
}  // namespace

void requestExit(int exitStatus) {
  // The first request wins; later ones are dropped.
  if (pending) return;
  pending = exitStatus;
  NSRunLoop::mainRunLoop().performBlock([] {
    if (!handlingCommand && pending) exitNow(*pending);
  });
}

std::optional<int> pendingExit() {
  return pending;
}

void setHandlingCommand(bool handling) {
  handlingCommand = handling;
}

void recordDeviceClock() {
  if (!kg::usingVirtualClock()) return;
  const double wall = kg::wallNow();
  kg::device::updateState([wall](kg::device::State& s) { s.virtualWallTime = wall; });
}

void exitNow(int exitStatus) {
  recordDeviceClock();
  // _exit does not flush stdio, so buffered output would be lost without this.
  std::fflush(nullptr);
  // Loaded extensions' static objects are not torn down: the process just ends.
  ::_exit(exitStatus);
}

}  // namespace kg::springboard

#include "Lifecycle.h"

#include <Foundation/NSLog.h>
#include <Foundation/NSRunLoop.h>
#include <unistd.h>

#include <cstdio>

namespace kg::springboard {
namespace {
std::optional<int> pending;
bool handlingCommand = false;
}  // namespace

void requestExit(int exitStatus) {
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

void exitNow(int exitStatus) {
  std::fflush(nullptr);
  // Loaded extensions' static objects are not torn down: the process just ends.
  ::_exit(exitStatus);
}

}  // namespace kg::springboard

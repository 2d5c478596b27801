#pragma once
// launchd's care of the programs SpringBoard launches: they end up as
// launchd's children (it is their subreaper), so launchd reaps each one,
// logs how it ended and takes it out of the device's state; when SpringBoard
// ends, its programs end with it, as at a respring.
#include <sys/types.h>

#include <initializer_list>
#include <string>

namespace kg::launchd {

// How a child ended: "exit status N" or "killed by signal NAME".
std::string describeExit(int status);

// Whether the process has ended (or was never there) within the time given,
// woken by its end.
bool endsWithin(pid_t pid, int milliseconds);

void becomeSubreaper();
// Reaps every program that has ended, leaving launchd's own children
// (SpringBoard, the radio daemon) to the caller.
void reapPrograms(std::initializer_list<pid_t> ownChildren);
// Ends every running program (politely first when asked: SIGTERM, a bounded
// wait, then SIGKILL) and clears them from the state.
void stopPrograms(bool politely);

}  // namespace kg::launchd

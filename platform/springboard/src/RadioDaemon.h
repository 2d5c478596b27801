#pragma once
// launchd's part in the radio owner: it starts radiod beside SpringBoard
// (real clock only: on the virtual clock SpringBoard owns the radios, since
// kgsim advances that clock there) and starts it again when it ends.
#include <signal.h>
#include <sys/types.h>

namespace kg::springboard {

pid_t startRadioDaemon(const sigset_t& originalMask);
// Starts it again when `pid` has ended; returns the daemon's pid.
pid_t keepRadioDaemon(pid_t pid, const sigset_t& originalMask);
void stopRadioDaemon(pid_t pid);

}  // namespace kg::springboard

#pragma once
// How this SpringBoard process ends: relaunch, reboot or power down, told to
// launchd through the exit status. A request made while a kgsim command is
// being handled takes effect once its reply is written.
#include <optional>

namespace kg::springboard {

void requestExit(int exitStatus);
std::optional<int> pendingExit();
// Marks the span of one control command.
void setHandlingCommand(bool handling);
// On the virtual clock, keeps the device's date in its state, for the next
// SpringBoard to resume from.
void recordDeviceClock();
// Records the device clock, flushes what the process printed and ends it with
// the pending status.
[[noreturn]] void exitNow(int exitStatus);

}  // namespace kg::springboard

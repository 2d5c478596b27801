#pragma once
// The device's own processes, each recorded with its start time while it
// runs, so that what a launchd that died left running can be found and ended
// without hitting a process that was given the same pid since.
namespace kg::device {

void recordProcess(int pid);
void forgetProcess(int pid);
// Ends every recorded process that still runs and forgets every record;
// gives how many it ended.
int endRecordedProcesses();

}  // namespace kg::device

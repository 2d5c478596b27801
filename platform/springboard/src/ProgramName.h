#pragma once
// How launchd names a program in the line it logs when the program ends.
#include <sys/types.h>

#include <string>

namespace kg::launchd {

// The program's bundle identifier. SpringBoard may have taken an ended
// program out of its running list before launchd reaps it, and an ended
// process keeps only its name cut to 15 bytes, so the program is then found
// among the installed ones by that cut name. A process of no single program
// is named by its cut name, or "a program".
std::string programName(pid_t pid);

}  // namespace kg::launchd

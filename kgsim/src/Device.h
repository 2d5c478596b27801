#pragma once
// The device kgsim works on: its root, whether it is made and booted, and the
// way to reach its SpringBoard.
#include <KGControl/ControlProtocol.h>
#include <KGDevice/State.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kg::control {
struct Verb;
}

namespace kgsim {

// A failure to report to the user: one sentence, exit status 1.
struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// Words that do not say what to do: one sentence and the verb's usage, exit status 2.
struct UsageError : Failure {
  using Failure::Failure;
};
// Prints a usage error, with the usage of the verb it came from when there is
// one, whether the grammar or the verb's own code found the fault; returns 2.
int reportUsageError(const UsageError& error, const kg::control::Verb* verb);

struct Context {
  std::filesystem::path root;
  bool rootGiven = false;  // --root on the command line
};

bool isMade(const Context& context);
// launchd's process id when the device runs, else 0; from a state read already.
int runningLaunchd(const Context& context);
int runningLaunchd(const kg::device::State& state);
bool processAlive(int pid);

void requireMade(const Context& context);
void requireBooted(const Context& context);

std::filesystem::path hostPath(const Context& context, const std::string& devicePath);

// Sends a request to SpringBoard and waits for it to be handled, also across
// a relaunch or reboot that the request caused. Throws Failure for an
// answer of "ERR".
kg::control::Reply sendToSpringBoard(const Context& context, const std::vector<std::string>& words);
// The same in one round trip when SpringBoard listens; nothing when nobody
// does (the device is off or SpringBoard is starting).
std::optional<kg::control::Reply> sendIfListening(const Context& context,
                                                  const std::vector<std::string>& words);
// Waits (bounded) until a SpringBoard started after `startedAfter` has
// finished starting (its first run-loop turn, with what its extensions did
// there) and answers; false when it does not.
bool waitForSpringBoard(const Context& context, double seconds, std::int64_t startedAfter = -1);
// Waits (bounded) until the process is gone.
bool waitForExit(int pid, double seconds);
// Waits (bounded) until launchd has marked the device on.
bool waitForLaunchd(const Context& context, double seconds);

}  // namespace kgsim

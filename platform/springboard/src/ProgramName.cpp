/*
 * Finds a name for a process id, trying the device's running list first, then the kernel's short
 * name matched against the installed programs, then that short name itself.
 */
#include "ProgramName.h"

#include <KGDevice/Applications.h>
#include <KGDevice/State.h>

#include <fstream>
#include <optional>

namespace kg::launchd {
namespace {

// The kernel keeps a process's name in 16 bytes with the terminating NUL.
constexpr std::size_t kProcessNameLength = 15;

std::string processName(pid_t pid) {
  // An ended process keeps this entry until it is reaped; afterwards the open fails and the name
  // stays empty.
  std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  std::getline(comm, name);
  return name;
}

std::optional<std::string> installedProgramNamed(const std::string& cutName) {
  std::optional<std::string> found;
  for (const auto& app : kg::device::installedApplications()) {
    // Without a slash rfind gives npos, and npos + 1 is 0, which keeps the whole string.
    const std::string executable = app.executable.substr(app.executable.rfind('/') + 1);
    if (executable.substr(0, kProcessNameLength) != cutName) continue;
    if (found) return std::nullopt;  // two programs share the cut name
    found = app.identifier;
  }
  return found;
}

}  // namespace

std::string programName(pid_t pid) {
  for (const auto& app : kg::device::currentState().runningApplications) {
    if (app.pid == pid) return app.identifier;
  }
  const std::string name = processName(pid);
  if (name.empty()) return "a program";
  return installedProgramNamed(name).value_or(name);
}

}  // namespace kg::launchd

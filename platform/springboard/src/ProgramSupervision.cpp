/*
 * Reaps and stops launched programs and keeps the device's state in step. reapPrograms looks at an
 * ended child before reaping it, because its name can only be read until then, while stopPrograms
 * works from the recorded running list.
 */
#include "ProgramSupervision.h"

#include <Foundation/NSLog.h>
#include <KGDevice/ProcessRecords.h>
#include <KGDevice/State.h>
#include <KGDeviceFiles/BundleQuarantine.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "ProgramName.h"

namespace kg::launchd {
namespace {

void forget(pid_t pid) {
  kg::device::updateState([pid](kg::device::State& s) {
    auto& apps = s.runningApplications;
    auto it = std::find_if(apps.begin(), apps.end(), [pid](const auto& a) { return a.pid == pid; });
    if (it == apps.end()) return;
    // This must come before the erase, which invalidates the iterator.
    if (s.frontmostApplication == it->identifier) s.frontmostApplication.clear();
    apps.erase(it);
  });
}

}  // namespace

std::string describeExit(int status) {
  if (WIFSIGNALED(status)) return std::string("killed by signal ") + ::strsignal(WTERMSIG(status));
  return "exit status " + std::to_string(WEXITSTATUS(status));
}

bool endsWithin(pid_t pid, int milliseconds) {
  int ended = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  // A process that no longer exists counts as ended; any other failure to open it gives false.
  if (ended < 0) return errno == ESRCH;
  pollfd event{ended, POLLIN, 0};
  int ready;
  do {
    ready = ::poll(&event, 1, milliseconds);
  } while (ready < 0 && errno == EINTR);
  ::close(ended);
  return ready > 0;
}

void becomeSubreaper() {
  ::prctl(PR_SET_CHILD_SUBREAPER, 1);
}

void reapPrograms(std::initializer_list<pid_t> ownChildren) {
  for (;;) {
    siginfo_t info{};
    // WNOWAIT leaves the child unreaped, so programName can still read its entry in /proc. A
    // si_pid of 0 means that no child has ended yet.
    if (::waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid == 0) return;
    pid_t pid = info.si_pid;
    // Returning, not skipping: the child stays unreaped, so the next waitid could report it again
    // without end.
    if (std::find(ownChildren.begin(), ownChildren.end(), pid) != ownChildren.end()) return;
    std::string name = programName(pid);
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return;
    NSLog("%@ (pid %d) ended (%@)", name, static_cast<int>(pid), describeExit(status));
    forget(pid);
    kg::forgetLoadingRecord(pid);
    kg::device::forgetProcess(pid);
  }
}

void stopPrograms(bool politely) {
  auto apps = kg::device::currentState().runningApplications;
  for (const auto& app : apps) {
    // All are signalled before any is waited for, so they wind down side by side. A pid of 0 or
    // below would make kill address a group of processes.
    if (app.pid > 0) ::kill(app.pid, politely ? SIGTERM : SIGKILL);
  }
  for (const auto& app : apps) {
    if (app.pid <= 0) continue;
    if (!politely || !endsWithin(app.pid, 2000)) ::kill(app.pid, SIGKILL);
    ::waitpid(app.pid, nullptr, 0);
    kg::device::forgetProcess(app.pid);
  }
  kg::device::updateState([](kg::device::State& s) {
    s.runningApplications.clear();
    s.frontmostApplication.clear();
  });
}

}  // namespace kg::launchd

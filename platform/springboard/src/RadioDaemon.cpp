/*
 * Forks and execs the radiod binary that lies beside the running executable, polls for its end and
 * stops it. The pid returned by a start is the only handle: the caller keeps it and passes it to
 * the later calls. A pid recorded after a fork is forgotten once the daemon has been waited for.
 */
#include "RadioDaemon.h"

#include <Foundation/NSLog.h>
#include <KGDevice/ProcessRecords.h>
#include <KGDevice/State.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace kg::springboard {

pid_t startRadioDaemon(const sigset_t& originalMask) {
  std::error_code ec;
  auto program = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "radiod";
  pid_t parent = ::getpid();
  pid_t pid = ::fork();
  if (pid > 0) kg::device::recordProcess(pid);
  if (pid != 0) return pid;
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The parent may have ended between fork and prctl, and then no death signal would come; a
  // changed parent pid shows it.
  if (::getppid() != parent) ::_exit(127);
  ::sigprocmask(SIG_SETMASK, &originalMask, nullptr);
  std::string path = program.string();
  char* argv[] = {path.data(), nullptr};
  ::execv(path.c_str(), argv);
  ::_exit(127);
}

pid_t keepRadioDaemon(pid_t pid, const sigset_t& originalMask) {
  // WNOHANG makes this a poll: waitpid gives 0 while the daemon runs and its pid once it has
  // ended. The -1 of a failed fork is handed back unchanged, so it is not tried again here.
  if (pid <= 0 || ::waitpid(pid, nullptr, WNOHANG) != pid) return pid;
  kg::device::forgetProcess(pid);
  NSLog("radiod ended; starting it again");
  return startRadioDaemon(originalMask);
}

void stopRadioDaemon(pid_t pid) {
  if (pid > 0) {
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    kg::device::forgetProcess(pid);
  }
  // On the virtual clock the owner was SpringBoard, gone by now too.
  kg::device::updateState([](kg::device::State& s) { s.radioOwnerPid = 0; });
}

}  // namespace kg::springboard

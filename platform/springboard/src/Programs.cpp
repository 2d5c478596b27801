/*
 * Starts, resumes, backgrounds and quits programs, and mirrors the running list and the frontmost
 * program into the device's state. launch sends the present program home, then either resumes a
 * listed one over its control socket or has start fork it and wait on its ready pipe. The main run
 * loop watches each started program's process descriptor, when it has one, and calls ended if it
 * dies by itself; forget removes the watch and closes the descriptor. setState and forget change
 * only running_, so a call to record or setFrontmost must follow to write the change out.
 */
#include "Programs.h"

#include <Foundation/NSLog.h>
#include <Foundation/NSRunLoop.h>
#include <KGDevice/Applications.h>
#include <KGDevice/ProcessRecords.h>
#include <KGDevice/State.h>
#include <KGDeviceFiles/DevicePath.h>
#include <KGRuntime/Clock.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace kg::springboard {
namespace {

// Whether the program is there at all tells a typo from a program not started.
std::string notRunning(const std::string& identifier) {
  if (!kg::device::installedApplication(identifier)) {
    return "No program " + identifier + " is installed.";
  }
  return "The program " + identifier + " is not running.";
}

using kg::control::Reply;

// Real seconds a program has to come up, and to answer or end.
constexpr int kLaunchMilliseconds = 15000;
constexpr int kAnswerSeconds = 10;
constexpr int kQuitMilliseconds = 5000;

int openPidFd(int pid) {
  return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

// Waits for the descriptor to be readable; false on time-out.
bool waitReadable(int fd, int milliseconds) {
  pollfd p{fd, POLLIN, 0};
  // A fixed deadline keeps interrupted polls from stretching the wait, as each turn waits only for
  // the time left. With 0 milliseconds left it still polls once.
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    until - std::chrono::steady_clock::now())
                    .count();
    if (left < 0) return false;
    int n = ::poll(&p, 1, static_cast<int>(left));
    // A hang-up counts too, so a pipe whose writer has gone ends the wait; the caller's read then
    // tells data from the end.
    if (n > 0) return true;
    if (n < 0 && errno != EINTR) return false;
  }
}

// Called in the program once forked: launchd adopts it when the
// intermediate process ends, and from then on launchd's end is its end. Set
// before the adoption, the signal would come with the intermediate's end.
void followLaunchd(pid_t launchd) {
  // If the intermediate has already ended, the parent is launchd by now and there is nothing to
  // wait for.
  pid_t intermediate = ::getppid();
  // Adopted as the intermediate ends, which its descriptor tells.
  if (intermediate != launchd) {
    int ended = openPidFd(intermediate);
    pollfd event{ended, POLLIN, 0};
    if (ended >= 0) {
      ::poll(&event, 1, 5000);
      ::close(ended);
    }
  }
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  // Had launchd ended before the signal was armed, no signal would ever come; a different parent
  // shows that, and also an adoption that did not happen in time.
  if (::getppid() != launchd) ::_exit(127);
}

struct Spawned {
  int pid = -1;
  int readyFd = -1;
};

// Starts the program as a grandchild, so that launchd (the subreaper above
// SpringBoard) becomes its parent and SpringBoard's end does not reap it.
Spawned spawn(const std::string& executable, const std::string& bundlePath) {
  int ready[2], pidPipe[2];
  // Close-on-exec keeps these descriptors from leaking into programs; only the ready pipe's write
  // end has the flag cleared below, for the one program that reports on it.
  if (::pipe2(ready, O_CLOEXEC) != 0) return {};
  if (::pipe2(pidPipe, O_CLOEXEC) != 0) {
    ::close(ready[0]);
    ::close(ready[1]);
    return {};
  }
  std::string clock;
  if (kg::usingVirtualClock()) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.6f %.6f", kg::now(), kg::wallNow());
    clock = buf;
  }
  // The program ends with launchd, however launchd ends; a SpringBoard
  // started by anything else has no launchd to follow.
  pid_t launchd = kg::device::currentState().launchdPid == ::getppid() ? ::getppid() : 0;
  pid_t child = ::fork();
  if (child == 0) {
    pid_t program = ::fork();
    if (program == 0) {
      if (launchd > 0) followLaunchd(launchd);
      // The signal mask survives fork and exec, so anything blocked in SpringBoard would stay
      // blocked in the program.
      sigset_t none;
      sigemptyset(&none);
      ::sigprocmask(SIG_SETMASK, &none, nullptr);
      ::fcntl(ready[1], F_SETFD, 0);
      ::setenv("KG_READY_FD", std::to_string(ready[1]).c_str(), 1);
      ::setenv("KG_MAIN_BUNDLE", bundlePath.c_str(), 1);
      // Unset rather than left alone, since the program would otherwise inherit a value from
      // SpringBoard's own environment.
      if (clock.empty()) {
        ::unsetenv("KG_DEVICE_CLOCK");
      } else {
        ::setenv("KG_DEVICE_CLOCK", clock.c_str(), 1);
      }
      char* argv[] = {const_cast<char*>(executable.c_str()), nullptr};
      ::execv(executable.c_str(), argv);
      std::fprintf(stderr, "SpringBoard: cannot start %s: %s\n", executable.c_str(),
                   std::strerror(errno));
      ::_exit(127);
    }
    // Only the intermediate knows the program's pid, so it passes it up the pipe. A failed second
    // fork sends -1, which the parent treats as a failed start.
    [[maybe_unused]] auto written = ::write(pidPipe[1], &program, sizeof program);
    ::_exit(0);
  }
  ::close(ready[1]);
  ::close(pidPipe[1]);
  // The parent's copies of the write ends are closed by now; while they were open, a read could
  // not see the end of a pipe whose writer had died.
  Spawned spawned;
  if (child > 0) {
    ::waitpid(child, nullptr, 0);
    pid_t program = -1;
    // The intermediate has been reaped already, but what it wrote stays in the pipe until read.
    if (::read(pidPipe[0], &program, sizeof program) == sizeof program) spawned.pid = program;
  }
  ::close(pidPipe[0]);
  if (spawned.pid <= 0) {
    ::close(ready[0]);
    return {};
  }
  spawned.readyFd = ready[0];
  return spawned;
}

}  // namespace

Programs::Programs() = default;

Programs::~Programs() {
  // The watches' callbacks hold this object's address, so they must go before it does. The
  // programs themselves are not signalled.
  for (auto& r : running_) {
    if (r.token) NSRunLoop::mainRunLoop().removeFileDescriptor(r.token);
    if (r.pidFd >= 0) ::close(r.pidFd);
  }
}

// The pointer leads into the vector, so it holds only until an entry is added or erased; null
// means not running.
Programs::Running* Programs::find(const std::string& identifier) {
  auto it = std::find_if(running_.begin(), running_.end(),
                         [&](const Running& r) { return r.identifier == identifier; });
  return it == running_.end() ? nullptr : &*it;
}

bool Programs::isRunning(const std::string& identifier) const {
  return std::any_of(running_.begin(), running_.end(),
                     [&](const Running& r) { return r.identifier == identifier; });
}

std::vector<std::string> Programs::runningIdentifiers() const {
  std::vector<std::string> ids;
  for (const auto& r : running_) ids.push_back(r.identifier);
  return ids;
}

void Programs::record() {
  kg::device::updateState([this](kg::device::State& s) {
    s.frontmostApplication = frontmost_;
    // The state's list is replaced whole, so after each call it holds just what running_ holds.
    s.runningApplications.clear();
    for (const auto& r : running_) s.runningApplications.push_back({r.identifier, r.pid, r.state});
  });
}

void Programs::setFrontmost(const std::string& identifier) {
  bool changed = frontmost_ != identifier;
  frontmost_ = identifier;
  // Recorded even when the frontmost program stays the same, because callers count on this to
  // write out their changes to running_ too. The callback below runs only on a real change.
  record();
  if (changed && frontmostChanged_) frontmostChanged_();
}

void Programs::setState(const std::string& identifier, const std::string& state) {
  if (auto* r = find(identifier)) r->state = state;
}

Reply Programs::send(const std::string& identifier, const std::vector<std::string>& words) {
  // Each failure here comes back as a reply that is not ok, with its reason as the status, so
  // callers need only look at ok.
  if (!find(identifier)) return {false, notRunning(identifier), ""};
  auto path = kg::files::hostPath(kg::control::controlSocketPath(identifier));
  int fd = path ? kg::control::connectTo(*path) : -1;
  if (fd < 0) return {false, "The program " + identifier + " does not listen for kgsim.", ""};
  // Well within the watchdog's bound, which SpringBoard's loop must meet.
  auto reply = kg::control::exchange(fd, words, kAnswerSeconds);
  ::close(fd);
  if (!reply) {
    return {false, "The program " + identifier + " did not answer `" + words.front() + "`.", ""};
  }
  return *reply;
}

kg::Outcome Programs::installed(const std::string& identifier) {
  if (!kg::device::isPlainIdentifier(identifier) || !kg::device::installedApplication(identifier)) {
    return kg::Outcome::refused("There is no program " + identifier +
                                " on the device; see `kgsim apps`.");
  }
  return kg::Outcome::done();
}

kg::Outcome Programs::launch(const std::string& identifier) {
  if (auto known = installed(identifier); !known) return known;
  if (frontmost_ == identifier) return kg::Outcome::done();
  // The old program leaves the front before the new one is resumed or started, so a failure from
  // here on leaves no program frontmost.
  home();
  if (find(identifier)) {
    auto reply = send(identifier, {"lifecycle", "foreground"});
    if (!reply.ok) return kg::Outcome::refused(reply.status);
    setState(identifier, "active");
    NSLog("SpringBoard: %@ is in the foreground again", identifier);
    setFrontmost(identifier);
    return kg::Outcome::done();
  }
  return start(identifier);
}

kg::Outcome Programs::start(const std::string& identifier) {
  // Dereferenced without a check: launch has already refused identifiers that are not installed.
  auto app = *kg::device::installedApplication(identifier);
  auto executable = kg::files::hostPath(app.executable);
  struct stat st {};
  if (!executable || ::stat(executable->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    NSLog("SpringBoard: %@ failed to launch: it has no executable at %@", identifier,
          app.executable);
    setFrontmost("");
    return kg::Outcome::refused("The program " + identifier +
                                " failed to launch: it has no executable at " + app.executable +
                                ".");
  }
  Spawned spawned = spawn(executable->string(), app.path);
  if (spawned.pid <= 0) {
    NSLog("SpringBoard: %@ failed to launch: %@", identifier, std::strerror(errno));
    setFrontmost("");
    return kg::Outcome::refused("The program " + identifier + " failed to launch.");
  }
  kg::device::recordProcess(spawned.pid);
  // The token stays 0 until the program is up, so a death during the launch is handled below and
  // not by ended.
  Running r{identifier, spawned.pid, openPidFd(spawned.pid), 0, "active"};
  running_.push_back(r);
  // Recorded before the program is ready, so one that dies on the way is already in the state's
  // list under its identifier.
  record();
  // "ready" once launched and listening; the end of the pipe when it died.
  char buf[8] = {};
  // The read is tried only once the pipe is readable, so it cannot hang. A program that dies
  // closes its end and the read gives 0, which fails the launch at once instead of after 15
  // seconds.
  bool up = waitReadable(spawned.readyFd, kLaunchMilliseconds) &&
            ::read(spawned.readyFd, buf, sizeof buf) > 0;
  ::close(spawned.readyFd);
  if (!up) {
    NSLog("SpringBoard: %@ (pid %d) failed to launch; see launchd's line for how it ended",
          identifier, spawned.pid);
    ::kill(spawned.pid, SIGKILL);
    // This must precede setFrontmost, which then writes the list without the failed program.
    forget(identifier);
    setFrontmost("");
    return kg::Outcome::refused("The program " + identifier +
                                " failed to launch (see `kgsim log`).");
  }
  // Looked up again because r was copied into the list, and the token belongs in the listed entry.
  // Without a process descriptor the program runs unwatched.
  if (auto* started = find(identifier); started && started->pidFd >= 0) {
    int pid = started->pid;
    started->token =
        NSRunLoop::mainRunLoop().addFileDescriptor(started->pidFd, [this, pid] { ended(pid); });
  }
  NSLog("SpringBoard: launched %@ (pid %d)", identifier, spawned.pid);
  setFrontmost(identifier);
  return kg::Outcome::done();
}

bool Programs::home() {
  if (frontmost_.empty()) return false;
  std::string identifier = frontmost_;
  auto reply = send(identifier, {"lifecycle", "background"});
  // A program that fails to answer still loses the front; only its recorded state stays as it was.
  if (reply.ok) setState(identifier, "background");
  NSLog("SpringBoard: %@ is in the background", identifier);
  setFrontmost("");
  return true;
}

kg::Outcome Programs::quit(const std::string& identifier) {
  auto* r = find(identifier);
  if (!r) return kg::Outcome::refused(notRunning(identifier));
  int pid = r->pid;
  int pidFd = r->pidFd;
  // It writes its answer and ends; a program that does neither is killed.
  send(identifier, {"lifecycle", "terminate"});
  // The reply is not looked at: the program's end is what counts, and it has 5 seconds for it.
  // With no descriptor to wait on, it is killed at once.
  if (pidFd < 0 || !waitReadable(pidFd, kQuitMilliseconds)) ::kill(pid, SIGKILL);
  NSLog("SpringBoard: quit %@", identifier);
  // This takes the watch away before the run loop can act on it, so a requested quit is not logged
  // as an unexpected end.
  forget(identifier);
  if (frontmost_ == identifier) {
    setFrontmost("");
  } else {
    record();
  }
  return kg::Outcome::done();
}

void Programs::forget(const std::string& identifier) {
  auto it = std::find_if(running_.begin(), running_.end(),
                         [&](const Running& r) { return r.identifier == identifier; });
  if (it == running_.end()) return;
  // The watch goes before the descriptor is closed, since the system may give the same number to
  // the next file opened.
  if (it->token) NSRunLoop::mainRunLoop().removeFileDescriptor(it->token);
  if (it->pidFd >= 0) ::close(it->pidFd);
  running_.erase(it);
}

void Programs::ended(int pid) {
  auto it = std::find_if(running_.begin(), running_.end(),
                         [&](const Running& r) { return r.pid == pid; });
  if (it == running_.end()) return;
  // A copy, because forget erases the entry that holds the string and the name is still needed
  // afterwards.
  std::string identifier = it->identifier;
  NSLog("SpringBoard: %@ (pid %d) ended unexpectedly", identifier, pid);
  forget(identifier);
  if (frontmost_ == identifier) {
    setFrontmost("");
  } else {
    record();
  }
}

}  // namespace kg::springboard

#include "Device.h"

#include <KGControl/Arguments.h>
#include <KGControl/Verbs.h>
#include <KGDevice/Profile.h>
#include <KGDevice/State.h>
#include <KGDeviceFiles/DevicePath.h>
#include <KGDeviceFiles/SafeFile.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>

namespace kgsim {

int reportUsageError(const UsageError& error, const kg::control::Verb* verb) {
  std::cerr << "kgsim: " << error.what() << "\n";
  if (verb) {
    std::cerr << "usage: kgsim " << verb->name << " " << kg::control::usageArguments(*verb) << "\n";
  }
  return 2;
}

namespace {

double elapsed(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// SpringBoard's socket, or -1 when nobody listens there.
int connectToSpringBoard(const Context& context) {
  auto path = hostPath(context, kg::control::kControlSocketPath);
  int fd = kg::control::connectTo(path);
  if (fd < 0 && (errno == EACCES || errno == EPERM)) {
    throw Failure("Cannot reach SpringBoard: permission denied on the device's socket " +
                  path.string() + " (the device belongs to another user).");
  }
  return fd;
}

std::optional<kg::control::Reply> tryExchange(const Context& context,
                                              const std::vector<std::string>& words) {
  int fd = connectToSpringBoard(context);
  if (fd < 0) return std::nullopt;
  auto reply = kg::control::exchange(fd, words, 2);
  ::close(fd);
  return reply;
}

// A descriptor that becomes readable when the process ends; -1 when it has.
int processEnd(int pid) {
  return pid > 0 ? static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)) : -1;
}

// Whether the condition came to hold within `seconds`. It is looked at again
// whenever the device's state file is replaced or `pid` ends, and every few
// milliseconds while `soon` is set (what it waits for comes without a change
// of the state).
bool waitUntil(const Context& context, double seconds, const std::function<bool()>& holds,
               int pid = 0, const bool* soon = nullptr) {
  // One for the process, never closed: closing one waits for the kernel's
  // notification machinery to settle, which costs milliseconds.
  static const kg::files::UniqueFd changes(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK));
  auto state = kg::files::hostPath(context.root, kg::device::kStatePath);
  if (changes && state) {
    ::inotify_add_watch(changes.get(), state->parent_path().c_str(),
                        IN_MOVED_TO | IN_CLOSE_WRITE | IN_CREATE);
  }
  kg::files::UniqueFd ended(processEnd(pid));
  auto start = std::chrono::steady_clock::now();
  for (;;) {
    if (holds()) return true;
    double left = seconds - elapsed(start);
    if (left <= 0) return false;
    if (soon && *soon) left = std::min(left, 0.005);
    pollfd events[2] = {{changes.get(), POLLIN, 0}, {ended.get(), POLLIN, 0}};
    ::poll(events, 2, static_cast<int>(left * 1000) + 1);
    char drained[4096];
    while (changes && ::read(changes.get(), drained, sizeof drained) > 0) {
    }
    // An ended process stays readable: from then on only the rest wakes us.
    if (events[1].revents) ended = kg::files::UniqueFd();
  }
}

}  // namespace

std::filesystem::path hostPath(const Context& context, const std::string& devicePath) {
  auto path = kg::files::hostPath(context.root, devicePath);
  if (!path) throw Failure("The device path " + devicePath + " is not inside the device.");
  return *path;
}

bool isMade(const Context& context) {
  std::error_code ec;
  auto profile = kg::files::hostPath(context.root, kg::device::kProfilePath);
  return profile && std::filesystem::exists(*profile, ec);
}

bool processAlive(int pid) {
  if (pid <= 0) return false;
  if (::kill(pid, 0) != 0 && errno == ESRCH) return false;
  // A zombie that nobody reaped yet has ended all the same.
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  auto close = line.rfind(')');
  return close == std::string::npos || close + 2 >= line.size() || line[close + 2] != 'Z';
}

int runningLaunchd(const Context& context) {
  return isMade(context) ? runningLaunchd(kg::device::currentState()) : 0;
}

int runningLaunchd(const kg::device::State& state) {
  return state.poweredOn && processAlive(state.launchdPid) ? state.launchdPid : 0;
}

void requireMade(const Context& context) {
  if (!isMade(context)) {
    throw Failure("There is no device at " + context.root.string() +
                  "; make one with `kgsim init`.");
  }
}

void requireBooted(const Context& context) {
  requireMade(context);
  if (!runningLaunchd(context)) {
    throw Failure("The device at " + context.root.string() +
                  " is not booted; start it with `kgsim boot`.");
  }
}

bool waitForExit(int pid, double seconds) {
  kg::files::UniqueFd ended(processEnd(pid));
  if (!ended) return !processAlive(pid);
  pollfd event{ended.get(), POLLIN, 0};
  return ::poll(&event, 1, static_cast<int>(seconds * 1000)) > 0 || !processAlive(pid);
}

bool waitForSpringBoard(const Context& context, double seconds, std::int64_t startedAfter) {
  bool gone = false;
  bool ready = false;
  // Once the state file says SpringBoard is ready, it is about to answer.
  auto answers = [&] {
    auto state = kg::device::currentState();
    gone = !state.poweredOn || !processAlive(state.launchdPid);
    ready = state.springBoardPid > 0 && state.springBoardStartCount > startedAfter &&
            state.springBoardReadyCount == state.springBoardStartCount;
    return gone || (ready && tryExchange(context, {"ping"}));
  };
  return waitUntil(context, seconds, answers, kg::device::currentState().launchdPid, &ready) &&
         !gone;
}

bool waitForLaunchd(const Context& context, double seconds) {
  return waitUntil(context, seconds, [&] { return runningLaunchd(context) != 0; });
}

std::optional<kg::control::Reply> sendIfListening(const Context& context,
                                                  const std::vector<std::string>& words) {
  int fd = connectToSpringBoard(context);
  if (fd < 0) return std::nullopt;
  bool timedOut = false;
  double timeout = kg::control::exchangeTimeoutSeconds();
  auto reply = kg::control::exchange(fd, words, timeout, &timedOut);
  ::close(fd);
  if (timedOut) {
    throw Failure("SpringBoard did not answer `" + words.front() + "` within " +
                  std::to_string(static_cast<int>(timeout)) + " seconds; see `kgsim log`.");
  }
  if (!reply)
    throw Failure("SpringBoard ended while handling `" + words.front() + "`; see `kgsim log`.");
  if (!reply->ok) throw Failure(reply->status);
  // "restarting N": SpringBoard's start N ends; wait for the next one.
  if (reply->status.starts_with("restarting")) {
    std::int64_t start = std::atoll(reply->status.c_str() + std::strlen("restarting"));
    if (!waitForSpringBoard(context, 30, start)) {
      throw Failure("SpringBoard did not come back after restarting; see `kgsim log`.");
    }
    reply->status = "restarting";
  }
  if (reply->status == "powering-off" && !waitForExit(kg::device::currentState().launchdPid, 30)) {
    throw Failure("The device did not power off.");
  }
  return *reply;
}

kg::control::Reply sendToSpringBoard(const Context& context,
                                     const std::vector<std::string>& words) {
  if (auto reply = sendIfListening(context, words)) return *reply;
  // Nobody listens: the device is off, or SpringBoard is (re)starting.
  requireBooted(context);
  if (!waitForSpringBoard(context, 30)) {
    throw Failure("SpringBoard does not answer; see `kgsim log`.");
  }
  if (auto reply = sendIfListening(context, words)) return *reply;
  throw Failure("SpringBoard does not answer; see `kgsim log`.");
}

}  // namespace kgsim

#include "Device.h"

#include <KGDevice/Profile.h>
#include <KGDevice/State.h>
#include <KGFoundation/DevicePath.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace kgsim {
namespace {

void pause() {
  timespec tick{0, 20'000'000};
  ::nanosleep(&tick, nullptr);
}

double elapsed(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// SpringBoard's socket, or -1 when nobody listens there.
int connectToSpringBoard(const Context& context) {
  auto path = hostPath(context, kg::sim::kControlSocketPath);
  int fd = kg::sim::connectTo(path);
  if (fd < 0 && (errno == EACCES || errno == EPERM)) {
    throw Failure("Cannot reach SpringBoard: permission denied on the device's socket " +
                  path.string() + " (the device belongs to another user).");
  }
  return fd;
}

std::optional<kg::sim::Reply> tryExchange(const Context& context,
                                          const std::vector<std::string>& words) {
  int fd = connectToSpringBoard(context);
  if (fd < 0) return std::nullopt;
  auto reply = kg::sim::exchange(fd, words, 2);
  ::close(fd);
  return reply;
}

}  // namespace

std::filesystem::path hostPath(const Context& context, const std::string& devicePath) {
  auto path = kg::device::hostPath(context.root, devicePath);
  if (!path) throw Failure("The device path " + devicePath + " is not inside the device.");
  return *path;
}

bool isMade(const Context& context) {
  std::error_code ec;
  auto profile = kg::device::hostPath(context.root, kg::device::kProfilePath);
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
  if (!isMade(context)) return 0;
  auto state = kg::device::currentState();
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
  auto start = std::chrono::steady_clock::now();
  while (processAlive(pid)) {
    if (elapsed(start) > seconds) return false;
    pause();
  }
  return true;
}

bool waitForSpringBoard(const Context& context, double seconds, std::int64_t startedAfter) {
  auto start = std::chrono::steady_clock::now();
  for (;;) {
    auto state = kg::device::currentState();
    if (!state.poweredOn || !processAlive(state.launchdPid)) return false;
    if (state.springBoardPid > 0 && state.springBoardStartCount > startedAfter &&
        state.springBoardReadyCount == state.springBoardStartCount &&
        tryExchange(context, {"ping"})) {
      return true;
    }
    if (elapsed(start) > seconds) return false;
    pause();
  }
}

std::optional<kg::sim::Reply> sendIfListening(const Context& context,
                                              const std::vector<std::string>& words) {
  int fd = connectToSpringBoard(context);
  if (fd < 0) return std::nullopt;
  bool timedOut = false;
  double timeout = kg::sim::exchangeTimeoutSeconds();
  auto reply = kg::sim::exchange(fd, words, timeout, &timedOut);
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

kg::sim::Reply sendToSpringBoard(const Context& context, const std::vector<std::string>& words) {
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

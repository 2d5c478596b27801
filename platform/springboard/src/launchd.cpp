// The device's supervisor: starts SpringBoard, starts it again when it asks to
// relaunch or reboot, and marks the device off when it powers down or is told
// to stop (SIGTERM). With --watch-pid it also stops when that process is gone,
// so that a test that dies never leaves a device running.
#include <Foundation/NSLog.h>
#include <KGControl/ControlProtocol.h>
#include <KGDevice/ProcessRecords.h>
#include <KGDevice/State.h>
#include <KGDevice/VirtualDay.h>
#include <KGDeviceFiles/BundleQuarantine.h>
#include <KGDeviceFiles/DevicePath.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ProgramSupervision.h"
#include "RadioDaemon.h"
#include "Watchdog.h"

namespace {

constexpr int kMaxCrashesInARow = 5;
// A SpringBoard that ran this long before it ended was stable: the crashes
// before it are no longer in a row.
constexpr double kStableSeconds = 60;

double steadyNow() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

struct Options {
  bool virtualClock = false;
  pid_t watchPid = 0;
};

double unixNow() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

// The device clock of a device booted on the virtual clock: its day starts at
// virtualDayStart whenever it is booted, and its dates move only with the
// virtual clock.
struct VirtualDeviceClock {
  double bootWall = 0;

  void boot() { bootWall = kg::device::virtualDayStart(std::time(nullptr)); }
  // "MOMENT WALL" for a SpringBoard that starts now, as UIApplicationMain
  // reads it. Virtual time passes only while a SpringBoard runs, so the date
  // resumes where the one before left it.
  std::string joinText() const {
    const double left = kg::device::currentState().virtualWallTime;
    char text[96];
    std::snprintf(text, sizeof text, "%.6f %.6f", std::ceil(steadyNow()),
                  left > 0 ? left : bootWall);
    return text;
  }
};
VirtualDeviceClock deviceClock;

// launchd keeps no clock of its own: on the virtual clock its lines carry the
// device's date where SpringBoard last left it.
double deviceDateLeft() {
  const double left = kg::device::currentState().virtualWallTime;
  return left > 0 ? left : unixNow();
}

std::filesystem::path springBoardProgram() {
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return self.parent_path() / "SpringBoard";
}

pid_t startSpringBoard(const Options& options, const sigset_t& originalMask,
                       kg::springboard::Watchdog& watchdog) {
  if (options.virtualClock) ::setenv("KG_DEVICE_CLOCK", deviceClock.joinText().c_str(), 1);
  pid_t parent = ::getpid();
  pid_t pid = ::fork();
  if (pid != 0) {
    watchdog.started();
    if (pid > 0) kg::device::recordProcess(pid);
    return pid;
  }
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != parent) ::_exit(127);
  ::sigprocmask(SIG_SETMASK, &originalMask, nullptr);
  watchdog.handOver();
  std::string program = springBoardProgram().string();
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  std::string flag = "--virtual-clock";
  if (options.virtualClock) argv.push_back(flag.data());
  argv.push_back(nullptr);
  ::execv(program.c_str(), argv.data());
  std::fprintf(stdout, "launchd: cannot start %s: %s\n", program.c_str(), std::strerror(errno));
  std::fflush(stdout);
  ::_exit(127);
}

// Ends SpringBoard: politely first, then for good.
void stopSpringBoard(pid_t pid) {
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  if (!kg::launchd::endsWithin(pid, 5000)) ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
}

void markOff() {
  kg::device::updateState([](kg::device::State& s) {
    s.poweredOn = false;
    s.launchdPid = 0;
    s.springBoardPid = 0;
    s.notificationCenterOpen = false;
    s.torchLit = false;
  });
}

void markBooted(const Options& options) {
  if (options.virtualClock) deviceClock.boot();
  kg::device::updateState([&](kg::device::State& s) {
    s.poweredOn = true;
    s.bootTime = options.virtualClock ? deviceClock.bootWall : unixNow();
    s.launchdPid = ::getpid();
    s.springBoardPid = 0;
    s.virtualClock = options.virtualClock;
    s.virtualWallTime = options.virtualClock ? deviceClock.bootWall : 0;
    s.locked = false;
    s.frontmostApplication.clear();
    s.torchLit = false;
  });
}

// Quarantines the bundle SpringBoard was loading when it ended, and counts
// the crash: in a row unless the SpringBoard before ran for a stable minute.
int recordCrash(pid_t springBoard, int status, bool killedByWatchdog, double ranSeconds,
                int& crashesInARow) {
  std::string reason =
      killedByWatchdog ? "killed by the watchdog" : kg::launchd::describeExit(status);
  if (auto bundle = kg::quarantineBundleBeingLoaded(springBoard, reason)) {
    NSLog(
        "SpringBoard ended (%@) while loading %@; that bundle is quarantined until its files "
        "change",
        reason, *bundle);
  }
  if (ranSeconds >= kStableSeconds) crashesInARow = 0;
  return ++crashesInARow;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--virtual-clock") {
      options.virtualClock = true;
    } else if (arg == "--watch-pid" && i + 1 < argc) {
      options.watchPid = static_cast<pid_t>(std::atoi(argv[++i]));
    } else {
      std::fprintf(stderr, "usage: launchd [--virtual-clock] [--watch-pid PID]\n");
      return 2;
    }
  }
  kg::setProcessName("launchd");
  kg::launchd::becomeSubreaper();

  sigset_t handled, original;
  sigemptyset(&handled);
  for (int s : {SIGCHLD, SIGTERM, SIGINT, SIGHUP}) sigaddset(&handled, s);
  ::sigprocmask(SIG_BLOCK, &handled, &original);

  if (int left = kg::device::endRecordedProcesses()) {
    NSLog("Ended %d process(es) that an earlier launchd left running", left);
  }
  markBooted(options);
  if (options.virtualClock) kg::setLogClock(&deviceDateLeft);
  kg::forgetRecordsOfEndedProcesses();
  NSLog("Device booted (%@)", options.virtualClock ? "virtual clock" : "real clock");
  int crashesInARow = 0;
  auto watchdog = std::make_unique<kg::springboard::Watchdog>();
  pid_t springBoard = startSpringBoard(options, original, *watchdog);
  double startedAt = steadyNow();
  bool killedByWatchdog = false;
  pid_t radios = options.virtualClock ? 0 : kg::springboard::startRadioDaemon(original);

  for (;;) {
    if (springBoard > 0 && !killedByWatchdog && watchdog->stuck()) {
      NSLog("SpringBoard did not answer the watchdog within %d seconds; killing it",
            static_cast<int>(watchdog->boundSeconds()));
      killedByWatchdog = true;
      ::kill(springBoard, SIGKILL);
    }
    siginfo_t info;
    timespec wait{1, 0};
    int sig = ::sigtimedwait(&handled, &info, &wait);
    kg::launchd::reapPrograms({springBoard, radios});
    if (sig < 0) {
      if (options.watchPid > 0 && ::kill(options.watchPid, 0) != 0 && errno == ESRCH) {
        NSLog("The process that booted the device (%d) is gone; shutting down", options.watchPid);
        break;
      }
      continue;
    }
    if (sig != SIGCHLD) {
      NSLog("Shutting down");
      break;
    }
    radios = kg::springboard::keepRadioDaemon(radios, original);
    int status = 0;
    if (::waitpid(springBoard, &status, WNOHANG) != springBoard) continue;
    kg::device::forgetProcess(springBoard);
    kg::launchd::stopPrograms(false);
    kg::device::updateState([](kg::device::State& s) {
      s.springBoardPid = 0;
      s.notificationCenterOpen = false;
    });
    int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code == kg::control::kExitPowerDown) {
      NSLog("SpringBoard powered the device down");
      springBoard = 0;
      break;
    }
    if (code == kg::control::kExitReboot) {
      NSLog("Rebooting");
      markBooted(options);
      crashesInARow = 0;
    } else if (code == kg::control::kExitRelaunch) {
      NSLog("Relaunching SpringBoard");
      crashesInARow = 0;
    } else if (recordCrash(springBoard, status, killedByWatchdog, steadyNow() - startedAt,
                           crashesInARow) >= kMaxCrashesInARow) {
      NSLog("SpringBoard ended (%@) %d times in a row; powering off",
            kg::launchd::describeExit(status), crashesInARow);
      springBoard = 0;
      break;
    } else {
      NSLog("SpringBoard ended (%@); starting it again", kg::launchd::describeExit(status));
    }
    watchdog = std::make_unique<kg::springboard::Watchdog>();
    springBoard = startSpringBoard(options, original, *watchdog);
    startedAt = steadyNow();
    killedByWatchdog = false;
  }
  stopSpringBoard(springBoard);
  kg::springboard::stopRadioDaemon(radios);
  kg::launchd::stopPrograms(true);
  // Whatever is still recorded (a program that ignored its end) goes too.
  kg::device::endRecordedProcesses();
  markOff();
  kg::forgetRecordsOfEndedProcesses();
  NSLog("Device is off");
  return 0;
}

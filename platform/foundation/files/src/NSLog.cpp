/*
 * Turns each message into one stamped line, with time, process name and pid, and sends it to
 * standard error, to the device's system log and to an optional observer. The name and the
 * observer share one mutex, while the clock is a separate atomic. logMessage copies what it needs
 * under the mutex and does its output after releasing it, so a slow write does not hold up other
 * threads and the observer may call back into these functions without deadlock.
 */
#include <Foundation/NSLog.h>
#include <KGDeviceFiles/DevicePath.h>
#include <KGDeviceFiles/SafeFile.h>
#include <KGPropertyList/NumberText.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <ctime>
#include <mutex>

namespace kg {

namespace {

constexpr const char* kSystemLogPath = "/private/var/log/syslog";

std::mutex& logMutex() {
  static std::mutex mutex;
  return mutex;
}

std::string& processNameStorage() {
  static std::string name = program_invocation_short_name;
  return name;
}

std::function<void(std::string_view)>& observerStorage() {
  static std::function<void(std::string_view)> observer;
  return observer;
}

// Null means the system clock. A clock that is set returns seconds since the epoch, possibly with
// a fraction.
std::atomic<double (*)()> logClock{nullptr};

std::string timeStamp() {
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  auto* clock = logClock.load();
  // floor rounds down before the epoch too: -0.5 becomes -1, where a bare cast would give 0.
  std::time_t now = clock ? static_cast<std::time_t>(std::floor(clock())) : std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return plist::detail::formatC("%s %02d %02d:%02d:%02d", kMonths[local.tm_mon % 12], local.tm_mday,
                                local.tm_hour, local.tm_min, local.tm_sec);
}

void writeWhole(int fd, const std::string& line) {
  std::size_t done = 0;
  while (done < line.size()) {
    ssize_t written = ::write(fd, line.data() + done, line.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    done += static_cast<std::size_t>(written);
  }
}

void appendToSystemLog(const std::string& line) {
  // openOwnFile notes a change, so a line logged during a OneLook makes the next current() start a
  // new look.
  int fd = files::openOwnFile(kSystemLogPath, O_WRONLY | O_APPEND);
  if (fd < 0) return;
  // One write, so that lines of several processes never interleave.
  ::write(fd, line.data(), line.size());
  ::close(fd);
}

}  // namespace

void setLogClock(double (*now)()) {
  logClock.store(now);
}

void setProcessName(std::string name) {
  std::lock_guard lock(logMutex());
  processNameStorage() = std::move(name);
}

const std::string& processName() {
  std::lock_guard lock(logMutex());
  return processNameStorage();
}

void setLogObserver(std::function<void(std::string_view)> observer) {
  std::lock_guard lock(logMutex());
  observerStorage() = std::move(observer);
}

void logMessage(std::string_view text) {
  std::function<void(std::string_view)> observer;
  std::string line;
  {
    std::lock_guard lock(logMutex());
    observer = observerStorage();
    line = timeStamp() + " " + processNameStorage() + "[" + std::to_string(::getpid()) +
           "]: " + std::string(text);
  }
  if (line.empty() || line.back() != '\n') line += '\n';
  writeWhole(STDERR_FILENO, line);
  appendToSystemLog(line);
  // The observer gets the bare text, without the stamp or the added newline.
  if (observer) observer(text);
}

}  // namespace kg

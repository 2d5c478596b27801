/*
 * Waits until a condition on a device tree holds, waking on inotify events instead of checking at
 * fixed intervals. A Condition carries a description, the device paths to watch and a predicate.
 * waitFor sets a Watcher on those paths, then checks the predicate and sleeps in turn until it
 * holds or the time is up. The builders make conditions on the log, files and plists, and allOf
 * joins several. A condition has to name the paths its predicate reads, as a change elsewhere may
 * go unnoticed until the final check.
 */
#include <KGDeviceFiles/PlistFile.h>
#include <KGTesting/TemporaryDevice.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace kg::testing {

namespace {

constexpr const char* kSystemLogPath = "/private/var/log/syslog";
constexpr const char* kStatePath = "/private/var/db/kgsim/state.plist";

constexpr std::uint32_t kChanges = IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO |
                                   IN_MOVED_FROM | IN_DELETE | IN_ATTRIB | IN_DELETE_SELF |
                                   IN_MOVE_SELF;

// No value means the file could not be opened; an empty file gives an empty string.
std::optional<std::string> readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Watches the folders that hold (or will hold) the files of a condition. A
// file that does not exist yet is watched through its nearest existing
// folder, so the watches are set again after every change.
class Watcher {
 public:
  Watcher(const TemporaryDevice& device, const std::vector<std::string>& devicePaths) {
    fd_ = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    for (const auto& path : devicePaths) paths_.push_back(device.host(path));
    arm();
  }
  ~Watcher() {
    if (fd_ >= 0) ::close(fd_);
  }
  Watcher(const Watcher&) = delete;
  Watcher& operator=(const Watcher&) = delete;

  // Waits for a change or the time given; false when the time passed quietly.
  bool waitForChange(std::chrono::milliseconds within) {
    pollfd fd{fd_, POLLIN, 0};
    // A negative timeout would make poll wait without end, so it is raised to 0.
    int ready = ::poll(&fd, 1, static_cast<int>(std::max<std::int64_t>(within.count(), 0)));
    if (ready <= 0) return false;
    char buffer[8192];
    // What the events say does not matter, so they are just drained; the descriptor is
    // non-blocking, so read fails once the queue is empty and ends the loop.
    while (::read(fd_, buffer, sizeof buffer) > 0) {
    }
    arm();
    return true;
  }

 private:
  void arm() {
    for (const auto& path : paths_) {
      fs::path folder = path.parent_path();
      std::error_code ec;
      // If /Library exists but /Library/Flags does not, a wait for /Library/Flags/flag watches
      // Library; once Flags appears, the next arm() watches Flags.
      while (!folder.empty() && !fs::is_directory(folder, ec) && folder != folder.parent_path()) {
        folder = folder.parent_path();
      }
      // Adding a watch again for the same folder only updates it.
      ::inotify_add_watch(fd_, folder.c_str(), kChanges);
      // A path that is itself a folder is watched too, so changes to its entries count.
      if (fs::is_directory(path, ec)) ::inotify_add_watch(fd_, path.c_str(), kChanges);
    }
  }

  int fd_ = -1;
  std::vector<fs::path> paths_;
};

}  // namespace

::testing::AssertionResult TemporaryDevice::waitFor(const Condition& condition,
                                                    std::chrono::milliseconds bound) const {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  // The watches are set before the first check, so a change between that check and the wait is
  // already queued and ends the wait at once.
  Watcher watcher(*this, condition.devicePaths);
  for (;;) {
    if (condition.holds(*this)) return ::testing::AssertionSuccess();
    // The cast drops fractions, so less than 1 ms left counts as time up.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || !watcher.waitForChange(left)) {
      // One last look catches a condition that came true without waking the watcher.
      if (condition.holds(*this)) return ::testing::AssertionSuccess();
      return ::testing::AssertionFailure() << "waited " << bound.count() << " ms for "
                                           << condition.description << "; the device log:\n"
                                           << log();
    }
  }
}

Condition logLine(std::string text, std::size_t count) {
  std::string description = "the log line \"" + text + "\"";
  if (count != 1) description += " " + std::to_string(count) + " times";
  return {description, {kSystemLogPath}, [text, count](const TemporaryDevice& device) {
            auto texts = device.logTexts();
            // Whole texts must match, and count is a lower bound: more matches are fine, and 0
            // holds at once.
            return static_cast<std::size_t>(std::count(texts.begin(), texts.end(), text)) >= count;
          }};
}

Condition logContaining(std::string fragment) {
  return {"a log line with \"" + fragment + "\"",
          {kSystemLogPath},
          [fragment](const TemporaryDevice& device) {
            auto texts = device.logTexts();
            return std::any_of(texts.begin(), texts.end(), [&](const std::string& text) {
              return text.find(fragment) != std::string::npos;
            });
          }};
}

Condition fileExists(std::string devicePath) {
  return {"something at " + devicePath, {devicePath}, [devicePath](const TemporaryDevice& device) {
            std::error_code ec;
            // symlink_status looks at the link itself, so a dangling link counts as something.
            return fs::exists(fs::symlink_status(device.host(devicePath), ec));
          }};
}

Condition fileGone(std::string devicePath) {
  return {"nothing at " + devicePath, {devicePath}, [devicePath](const TemporaryDevice& device) {
            std::error_code ec;
            return !fs::exists(fs::symlink_status(device.host(devicePath), ec));
          }};
}

Condition fileContent(std::string devicePath, std::string description,
                      std::function<bool(std::string_view)> test) {
  return {devicePath + " " + description,
          {devicePath},
          [devicePath, test = std::move(test)](const TemporaryDevice& device) {
            auto bytes = readBytes(device.host(devicePath));
            // A missing file fails without calling test. The wait also wakes on IN_MODIFY, so test
            // may see a half-written file.
            return bytes && test(*bytes);
          }};
}

Condition plistContent(std::string devicePath, std::string description,
                       std::function<bool(const plist::Value&)> test) {
  return {devicePath + " " + description,
          {devicePath},
          [devicePath, test = std::move(test)](const TemporaryDevice& device) {
            auto value = plist::readHostFile(device.host(devicePath));
            return value && test(*value);
          }};
}

Condition stateField(std::string key, plist::Value value) {
  auto test = [key, value](const plist::Value& state) {
    const auto* fields = state.asDictionary();
    if (!fields) return false;
    auto field = fields->find(key);
    // An absent key does not match, whatever value is asked for.
    return field != fields->end() && field->second == value;
  };
  return plistContent(kStatePath, "with " + key + " = " + plist::description(value), test);
}

Condition allOf(std::vector<Condition> conditions) {
  Condition all;
  for (const auto& c : conditions) {
    all.description += (all.description.empty() ? "" : " and ") + c.description;
    all.devicePaths.insert(all.devicePaths.end(), c.devicePaths.begin(), c.devicePaths.end());
  }
  // The loop above must finish before this move takes the conditions away. All parts have to hold
  // in the same check; with no parts it holds at once.
  all.holds = [conditions = std::move(conditions)](const TemporaryDevice& device) {
    return std::all_of(conditions.begin(), conditions.end(),
                       [&](const Condition& c) { return c.holds(device); });
  };
  return all;
}

}  // namespace kg::testing

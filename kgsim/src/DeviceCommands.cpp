/*
 * Carries a device through its life: made, erased, cloned, booted and shut down, with its state
 * and log printed on request. The commands meet in the device's files, above all its profile and
 * state. Making, erasing and cloning refuse while launchd runs, since they change or copy those
 * files. Boot starts launchd detached and then follows it through the state file and SpringBoard's
 * socket; shutdown signals the launchd pid recorded in the state. Failures leave as exceptions, so
 * a returned 0 means the work was done.
 */
#include <KGCore/Outcome.h>
#include <KGDevice/ProcessRecords.h>
#include <KGDevice/Profile.h>
#include <KGDevice/StateFields.h>
#include <KGDeviceFiles/BundleQuarantine.h>
#include <KGDeviceFiles/DevicePath.h>
#include <KGDeviceFiles/PlistFile.h>
#include <KGDeviceFiles/SafeFile.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <optional>
#include <regex>
#include <sstream>

#include "Commands.h"
#include "SystemPackages.h"

namespace kgsim {
namespace {

namespace fs = std::filesystem;

std::string joined(const std::vector<std::string>& words) {
  std::string out;
  for (const auto& w : words) out += (out.empty() ? "" : ", ") + w;
  return out;
}

// A missing payload is only a warning: init and erase still succeed and leave a device with its
// folders, profile and state.
void copyPayload(const fs::path& root) {
  fs::path payload = payloadDir();
  std::error_code ec;
  if (payload.empty() || !fs::is_directory(payload, ec)) {
    std::cerr << "kgsim: no payload folder at " << payload << "; the device has no deliverables\n";
    return;
  }
  // The system's packages lie beside the payload, in the build tree and installed.
  installPayload(root, payload, payload.parent_path() / "packages");
}

// True for a path that does not exist yet as well as for an empty folder, so a new root or clone
// target may be either. A plain file counts as not empty.
bool looksEmpty(const fs::path& dir) {
  std::error_code ec;
  return !fs::exists(dir, ec) || (fs::is_directory(dir, ec) && fs::is_empty(dir, ec));
}

// "Jan 04 01:43:35 name[pid]: message" as an object; a line of another
// shape keeps only its message.
std::string logLineJson(const std::string& line) {
  // Compiled once, as this runs for each line. The name is matched lazily, so it ends at the first
  // bracketed number with a colon and space after it: "Jan  4 01:43:35 App[12]: got [3]: x" gives
  // process App, pid 12 and message "got [3]: x".
  static const std::regex shape(R"(^(\w{3} +\d+ \d{2}:\d{2}:\d{2}) (.+?)\[(\d+)\]: (.*)$)");
  std::smatch m;
  if (!std::regex_match(line, m, shape)) {
    return kg::json::write(kg::json::Value::Object{{"message", line}});
  }
  return kg::json::write(kg::json::Value::Object{{"time", m[1].str()},
                                                 {"process", m[2].str()},
                                                 {"pid", std::stoll(m[3].str())},
                                                 {"message", m[4].str()}});
}

// Wipes the root and makes a new device of `model` there, off.
void makeAfresh(const fs::path& root, const std::string& model) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(root, ec)) fs::remove_all(entry.path(), ec);
  if (auto folders = kg::files::makeDevice(root); !folders) {
    throw Failure("Cannot make the device: " + folders.reason() + ".");
  }
  // Dereferenced without a check, so callers must pass a preset model; initCommand refuses an
  // unknown one before anything is wiped.
  auto profile = *kg::device::presetProfile(model);
  if (!kg::device::writeProfile(profile) ||
      !kg::device::writeState(kg::device::initialState(profile))) {
    throw Failure("Cannot write the device's profile in " + root.string() + ".");
  }
}

// The device's files as they are, links as links; the sockets of an earlier
// boot are left behind.
kg::Outcome copyDeviceTree(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::create_directories(to, ec);
  if (ec) return kg::Outcome::refused("cannot make " + to.string() + " (" + ec.message() + ")");
  // A folder comes before its contents, so its copy exists when they are copied, and linked
  // folders are not entered. An error while walking ends the loop and is reported after it; a
  // failed copy returns at once with its path.
  for (fs::recursive_directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path target = to / it->path().lexically_relative(from);
    // Looks at the link itself; status() would follow it, and the copy would hold what the link
    // points to, perhaps from outside the device.
    auto status = it->symlink_status(ec);
    if (ec) break;
    if (fs::is_symlink(status)) {
      fs::copy_symlink(it->path(), target, ec);
    } else if (fs::is_directory(status)) {
      // With the old folder as second argument the new one takes over its permissions.
      fs::create_directory(target, it->path(), ec);
    } else if (fs::is_regular_file(status)) {
      fs::copy_file(it->path(), target, ec);
    }
    if (ec) {
      return kg::Outcome::refused("cannot copy " + it->path().string() + " (" + ec.message() + ")");
    }
  }
  if (ec) return kg::Outcome::refused("cannot read " + from.string() + " (" + ec.message() + ")");
  return kg::Outcome::done();
}

constexpr const char* kStderrLogPath = "/private/var/log/stderr.log";

// Wakes when a file in the log's folder is written or appears there; while
// the folder is missing, when something appears in the nearest one above.
class LogChanges {
 public:
  explicit LogChanges(const Context& context)
      : folder_(hostPath(context, "/private/var/log")),
        root_(context.root),
        fd_(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK)) {
    // fd_ is the last member initialised, so errno still speaks of inotify_init1 here.
    if (!fd_) throw Failure("Cannot watch the device's log: " + kg::files::reason(errno) + ".");
    arm();
  }
  // Returns after a change, or merely after a signal, so the caller has to look at the log again
  // and may find nothing new. The events are drained before the caller reads: a line written later
  // queues a new event and cannot be slept through. The descriptor does not block, so draining
  // ends when the queue is empty.
  void wait() {
    pollfd event{fd_.get(), POLLIN, 0};
    ::poll(&event, 1, -1);
    char drained[4096];
    while (::read(fd_.get(), drained, sizeof drained) > 0) {
    }
    arm();
  }

 private:
  void arm() {
    // A folder made beneath the one watched before its watch took would go
    // unseen, so the nearest folder is looked for again after each watch.
    for (fs::path folder = nearestFolder();;) {
      // A folder watched already only has its watch renewed.
      ::inotify_add_watch(fd_.get(), folder.c_str(), IN_MODIFY | IN_CREATE | IN_MOVED_TO);
      // Say only private exists and is being watched: if var/log appeared before the watch took,
      // this second look finds log, which is then watched too. The loop ends when two looks agree.
      fs::path now = nearestFolder();
      if (now == folder) return;
      folder = now;
    }
  }
  fs::path nearestFolder() const {
    fs::path folder = folder_;
    std::error_code ec;
    // Climbs no higher than the device's root; has_relative_path stops it at "/", whose parent is
    // itself.
    while (!fs::is_directory(folder, ec) && folder != root_ && folder.has_relative_path()) {
      folder = folder.parent_path();
    }
    return folder;
  }
  fs::path folder_, root_;
  kg::files::UniqueFd fd_;
};

std::string tail(const std::string& devicePath, size_t lines) {
  auto bytes = kg::readFileBytes(devicePath);
  std::istringstream in(bytes ? std::string(bytes->begin(), bytes->end()) : std::string());
  std::vector<std::string> all;
  for (std::string line; std::getline(in, line);) all.push_back(line);
  std::string out;
  // Compared before subtracting, because size_t cannot go below zero: with lines = 5, a log of 12
  // starts at index 7 and one of 3 at index 0.
  for (size_t i = all.size() > lines ? all.size() - lines : 0; i < all.size(); ++i) {
    out += "  " + all[i] + "\n";
  }
  return out;
}

std::string isoTime(double unixSeconds) {
  // Zero or less stands for no time and gives an empty text; 86400 gives 1970-01-02T00:00:00Z.
  if (unixSeconds <= 0) return "";
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm tm{};
  ::gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

kg::json::Value runningJson(const std::vector<kg::device::RunningApplication>& apps) {
  kg::json::Value::Array list;
  for (const auto& app : apps) {
    list.push_back(kg::json::Value::Object{
        {"identifier", app.identifier}, {"pid", app.pid}, {"state", app.state}});
  }
  return list;
}

// One line for each application, so with none running there is no line at all, not even a label.
std::string runningText(const std::vector<kg::device::RunningApplication>& apps) {
  std::string out;
  for (const auto& app : apps) {
    out += "Running: " + app.identifier + " (pid " + std::to_string(app.pid) + ", " + app.state +
           ")\n";
  }
  return out;
}

// Chooses the form by the member's C++ type. A double is taken as Unix seconds, so a new double
// that is no time needs a branch of its own. Pending radio changes give null here; addDeviceFields
// shows them.
kg::json::Value fieldJson(const kg::device::State& s, const kg::device::StateField& field) {
  return std::visit(
      [&](const auto& m) -> kg::json::Value {
        const auto& value = kg::device::memberOf(s, m);
        using T = std::decay_t<decltype(value)>;
        // The choice must be made at compile time: with a plain if, runningJson would have to
        // accept a number or a text as well.
        if constexpr (std::is_same_v<T, std::vector<kg::device::RunningApplication>>) {
          return runningJson(value);
        } else if constexpr (std::is_same_v<T, std::vector<kg::device::PendingRadioChange>>) {
          return nullptr;
        } else if constexpr (std::is_same_v<T, double>) {
          return isoTime(value);
        } else {
          return value;
        }
      },
      field.member);
}

// Chooses by type as fieldJson does. Each line brings its own newline, so callers simply append
// the results.
std::string fieldText(const kg::device::State& s, const kg::device::StateField& field) {
  return std::visit(
      [&](const auto& m) -> std::string {
        const auto& value = kg::device::memberOf(s, m);
        using T = std::decay_t<decltype(value)>;
        std::string line = std::string(field.label) + ": ";
        if constexpr (std::is_same_v<T, std::vector<kg::device::RunningApplication>>) {
          return runningText(value);
        } else if constexpr (std::is_same_v<T, std::vector<kg::device::PendingRadioChange>>) {
          return "";
        } else if constexpr (std::is_same_v<T, bool>) {
          // Has to come before the last branch, where to_string would print a bool as 1 or 0.
          return line + (value ? field.yes : field.no) + "\n";
        } else if constexpr (std::is_same_v<T, double>) {
          return line + isoTime(value) + "\n";
        } else if constexpr (std::is_same_v<T, std::string>) {
          return line + (value.empty() ? "none" : value) + "\n";
        } else {
          return line + std::to_string(value) + "\n";
        }
      },
      field.member);
}

// The fields `kgsim state` shows; the lines of a running device follow the
// power line in the text form.
kg::json::Value stateJson(const kg::device::State& s) {
  // Fields of a running device are included even when it is off, so the keys do not depend on the
  // power.
  kg::json::Value::Object fields;
  for (const auto& field : kg::device::stateFields()) {
    if (field.shown != kg::device::Shown::Never)
      fields.emplace_back(field.jsonKey, fieldJson(s, field));
  }
  return fields;
}

// With fields A (always), W (while running), power and B in the table, a running device prints A,
// power, W, B, and one that is off prints A, power, B.
std::string stateText(const kg::device::State& s) {
  using kg::device::Shown;
  // Held in the same variant type as field.member, so the power field is recognised by its member
  // and not by its label.
  const kg::device::StateMember power = &kg::device::State::poweredOn;
  std::string text;
  for (const auto& field : kg::device::stateFields()) {
    if (field.shown != Shown::Always) continue;
    text += fieldText(s, field);
    if (field.member != power || !s.poweredOn) continue;
    for (const auto& running : kg::device::stateFields()) {
      if (running.shown == Shown::WhileRunning) text += fieldText(s, running);
    }
  }
  return text;
}

}  // namespace

// The payload sits beside kgsim's own folder, in the build tree and installed.
std::filesystem::path payloadDir() {
  // The variable wins when it is set and not empty, and the packages are then looked for beside
  // the folder it names. Otherwise /opt/kg/bin/kgsim leads to /opt/kg/payload.
  if (const char* env = std::getenv("KG_PAYLOAD_DIR"); env && *env) return env;
  std::error_code ec;
  return fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "payload";
}

// No device, or --force, leads to a new one; a device already there is not wiped but gets its
// folders and payload again. The refusals all come before the first change on disk, so a refused
// init leaves the root as it was.
int initCommand(Context& context, const Args& args) {
  const std::string& model = args.text("--model");
  bool force = args.has("--force");
  if (!model.empty() && !kg::device::presetProfile(model)) {
    throw UsageError("There is no device model " + model + "; choose one of " +
                     joined(kg::device::presetModelIdentifiers()) + ".");
  }
  const fs::path& root = context.root;
  bool made = isMade(context);
  if (made && runningLaunchd(context)) {
    throw Failure("The device at " + root.string() + " is running; shut it down first.");
  }
  // Protects a mistyped root, since makeAfresh would wipe whatever folder it is given.
  if (!made && !looksEmpty(root)) {
    throw Failure(root.string() + " is not empty and holds no device; choose an empty folder.");
  }
  if (made && !force && !model.empty() && kg::device::currentProfile().modelIdentifier != model) {
    throw Failure("The device at " + root.string() + " is a " +
                  kg::device::currentProfile().modelIdentifier +
                  "; add --force to make it afresh as " + model + ".");
  }
  if (!made || force) {
    // With --force and no --model the result is an iPhone3,1, whatever stood there before;
    // eraseCommand is the one that keeps the model.
    makeAfresh(root, model.empty() ? "iPhone3,1" : model);
    // Only for the message below, which then says "Made" and not "Updated".
    made = false;
  } else if (auto folders = kg::files::makeDevice(root); !folders) {
    throw Failure("Cannot make the device: " + folders.reason() + ".");
  }
  copyPayload(root);
  auto profile = kg::device::currentProfile();
  std::cout << (made ? "Updated" : "Made") << " the device at " << root.string() << " ("
            << profile.modelIdentifier << ", " << profile.modelName << ", iOS "
            << profile.systemVersion << ")\n";
  return 0;
}

int eraseCommand(Context& context, const Args&) {
  requireMade(context);
  if (runningLaunchd(context)) {
    throw Failure("The device at " + context.root.string() + " is running; shut it down first.");
  }
  // Copied before the wipe, which removes the profile it comes from.
  const std::string model = kg::device::currentProfile().modelIdentifier;
  makeAfresh(context.root, model);
  copyPayload(context.root);
  std::cout << "Erased the device at " << context.root.string() << ": a new " << model << ", off\n";
  return 0;
}

int cloneCommand(Context& context, const Args& args) {
  requireMade(context);
  if (runningLaunchd(context)) {
    throw Failure("The device at " + context.root.string() +
                  " is running; shut it down before cloning it.");
  }
  const fs::path target = fs::absolute(args.text("NEW-ROOT")).lexically_normal();
  const fs::path root = context.root.lexically_normal();
  // Compares names only, which is why both paths are normalised first. Against /a/dev, the path
  // /a/dev/x gives "x" and is within; /a/dev2 gives "../dev2" and is not. Equal paths give "." and
  // count as within.
  auto within = [](const fs::path& inner, const fs::path& outer) {
    auto rel = inner.lexically_relative(outer);
    return !rel.empty() && *rel.begin() != "..";
  };
  if (within(target, root) || within(root, target)) {
    throw Failure("The clone must lie beside the device, not inside it or around it.");
  }
  if (!looksEmpty(target)) {
    throw Failure(target.string() + " is not empty; choose a new or empty folder.");
  }
  if (auto copied = copyDeviceTree(root, target); !copied) {
    std::error_code ec;
    // The target was missing or empty when checked above, so what is in it came from this copy.
    // Removing it leaves no half-made device behind.
    fs::remove_all(target, ec);
    throw Failure("Cannot clone the device to " + target.string() + ": " + copied.reason() + ".");
  }
  std::cout << "Cloned the device at " << root.string() << " to " << target.string() << " ("
            << kg::device::currentProfile().modelIdentifier << ", off)\n";
  return 0;
}

// Takes the boot lock, opens the logs, starts launchd through a short-lived child and waits for
// launchd, then for SpringBoard. launchd's pid is never returned to this process; it comes from
// the state file.
int bootCommand(Context& context, const Args& args) {
  bool virtualClock = args.has("--virtual-clock");
  requireMade(context);
  // Two boots of one device at once: the second waits here, then finds it booted.
  kg::files::makeFolders("/private/var/run");
  int lockFd = kg::files::openOwnFile("/private/var/run/kgsim-boot.lock", O_RDWR);
  if (lockFd >= 0) ::flock(lockFd, LOCK_EX);
  // Checked only once the lock is held; before it, two boots could both find no launchd and both
  // start one. The lock's descriptor stays open during the waits below.
  if (runningLaunchd(context)) {
    throw Failure("The device at " + context.root.string() + " is already booted.");
  }
  fs::path launchd = fs::read_symlink("/proc/self/exe").parent_path() / "launchd";
  kg::files::makeFolders("/private/var/log");
  // Opened here, at their own names, so that a link there leads nowhere.
  int out = kg::files::openOwnFile(kg::control::kSystemLogPath, O_WRONLY | O_APPEND);
  // Both logs are opened before the fork, while a failure can still be thrown to the user.
  int err = kg::files::openOwnFile(kStderrLogPath, O_WRONLY | O_APPEND);
  if (out < 0 || err < 0) {
    throw Failure("Cannot open the device's logs in /private/var/log: " + kg::files::reason(errno) +
                  ".");
  }
  std::string watch;
  if (const char* w = std::getenv("KG_SIM_WATCH_PID"); w && *w) watch = w;

  // The first child starts a session of its own, away from the terminal, forks again and exits.
  // launchd runs in the grandchild, which is no session leader and so gains no controlling
  // terminal. The waitpid below reaps the first child at once.
  pid_t child = ::fork();
  if (child < 0) throw Failure(std::string("Cannot start launchd: ") + std::strerror(errno) + ".");
  if (child == 0) {
    ::setsid();
    // A failed fork gives -1 and ends here too; no launchd starts, and waitForLaunchd reports it.
    // The children leave with _exit, because exit would flush output buffers copied from the
    // parent a second time.
    if (::fork() != 0) ::_exit(0);
    if (::chdir(context.root.c_str()) != 0) ::_exit(127);
    int in = ::open("/dev/null", O_RDONLY);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    std::vector<std::string> words{launchd.string()};
    if (virtualClock) words.push_back("--virtual-clock");
    if (!watch.empty()) {
      words.push_back("--watch-pid");
      words.push_back(watch);
    }
    // These pointers lead into the strings of words, which must not change from here on. execv
    // needs the null at the end.
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    ::execv(launchd.c_str(), argv.data());
    // Standard error is the device's stderr.log by now, so this line reaches the user through
    // tail() when the wait for launchd runs out.
    std::fprintf(stderr, "kgsim: cannot start %s: %s\n", launchd.c_str(), std::strerror(errno));
    ::_exit(127);
  }
  ::waitpid(child, nullptr, 0);
  ::close(out);
  ::close(err);

  // launchd marks the device on; SpringBoard then opens its control socket.
  if (!waitForLaunchd(context, 10)) {
    throw Failure("launchd did not start; its last words:\n" + tail(kStderrLogPath, 5) +
                  tail(kg::control::kSystemLogPath, 5));
  }
  if (!waitForSpringBoard(context, 30)) {
    // Tells the two failures apart: a start count of 1 with a ready count of 0 means SpringBoard
    // hangs in its set-up, while equal counts mean no start is unfinished.
    auto state = kg::device::currentState();
    throw Failure((state.springBoardStartCount > state.springBoardReadyCount
                       ? "SpringBoard started but did not finish starting (its first turn, with "
                         "its extensions' set-up) within 30 seconds"
                       : std::string("SpringBoard did not come up")) +
                  "; the log ends with:\n" + tail(kg::control::kSystemLogPath, 10));
  }
  auto state = kg::device::currentState();
  std::cout << "Booted the device at " << context.root.string() << " (launchd " << state.launchdPid
            << ", SpringBoard " << state.springBoardPid << (virtualClock ? ", virtual clock" : "")
            << ")\n";
  return 0;
}

// A device marked on whose launchd has ended (killed) is cleaned up: what
// it left running is ended and the device marked off.
int cleanUpAfterDeadLaunchd(const Context& context) {
  int left = kg::device::endRecordedProcesses();
  // All that describes a running device is cleared in one update. Were poweredOn left set, the
  // next shutdown would land here again.
  kg::device::updateState([](kg::device::State& s) {
    s.poweredOn = false;
    s.launchdPid = 0;
    s.springBoardPid = 0;
    s.notificationCenterOpen = false;
    s.runningApplications.clear();
    s.frontmostApplication.clear();
  });
  std::cout << "The device at " << context.root.string() << " had lost its launchd; ended the "
            << left << " process(es) it left running, and the device is off\n";
  return 0;
}

int shutdownCommand(Context& context, const Args&) {
  requireMade(context);
  auto state = kg::device::currentState();
  // Comes before requireBooted, which would turn such a device away as not booted and leave its
  // processes running.
  if (state.poweredOn && !runningLaunchd(context)) return cleanUpAfterDeadLaunchd(context);
  requireBooted(context);
  ::kill(state.launchdPid, SIGTERM);
  // The local state is a copy read before the signal, so its pids still name the processes after
  // the state file has been set to zero, as the last wait below needs.
  if (!waitForExit(state.launchdPid, 20)) {
    ::kill(state.launchdPid, SIGKILL);
    // The test for a positive pid matters: kill with 0 would signal kgsim's own process group.
    if (state.springBoardPid > 0) ::kill(state.springBoardPid, SIGKILL);
    kg::device::updateState([](kg::device::State& s) {
      s.poweredOn = false;
      s.launchdPid = 0;
      s.springBoardPid = 0;
    });
    waitForExit(state.launchdPid, 5);
    // Thrown although the device is marked off, so that a forced stop ends with exit status 1.
    throw Failure("The device did not shut down in time and was stopped by force.");
  }
  std::cout << "The device at " << context.root.string() << " is off\n";
  return 0;
}

int stateCommand(Context& context, const Args& args) {
  bool json = args.has("--json");
  requireMade(context);
  auto p = kg::device::currentProfile();
  auto s = kg::device::currentState();
  bool running = runningLaunchd(s) != 0;
  // The state file can still say "on" after launchd was killed. Only this copy is corrected, so
  // that no dead process is shown; cleaning up is left to shutdown.
  if (!running) {
    s.poweredOn = false;
    s.launchdPid = s.springBoardPid = 0;
    s.notificationCenterOpen = false;
    s.frontmostApplication.clear();
    s.runningApplications.clear();
  }
  if (json) {
    kg::json::Value json;
    json.set("root", context.root.string());
    json.set("profile", profileJson(p, kg::device::ProfileShown::Profile));
    json.set("state", stateJson(s));
    addDeviceFields(json, p, s);
    kg::json::Value::Array quarantined;
    for (const auto& bundle : kg::quarantinedBundles()) {
      quarantined.push_back(
          kg::json::Value::Object{{"path", bundle.path}, {"reason", bundle.reason}});
    }
    json.set("quarantinedBundles", quarantined);
    std::cout << kg::json::write(json, 1) << "\n";
    return 0;
  }
  std::cout << "Root: " << context.root.string() << "\n"
            << profileText(p, kg::device::profileHeadingLines()) << stateText(s)
            << deviceFieldsText(p, s);
  for (const auto& bundle : kg::quarantinedBundles()) {
    std::cout << "Quarantined: " << bundle.path << " (" << bundle.reason << ")\n";
  }
  return 0;
}

// Prints the log to its end. With --follow it then sleeps until something changes and reads on
// from the same position, with no end of its own.
int logCommand(Context& context, const Args& args) {
  bool follow = args.has("--follow");
  bool json = args.has("--json");
  requireMade(context);
  // Watched before the first read, so that no line written after it is missed.
  std::optional<LogChanges> changes;
  if (follow) changes.emplace(context);
  kg::files::UniqueFd in(kg::files::openRegularFile(kg::control::kSystemLogPath));
  char buf[65536];
  std::string partial;
  for (;;) {
    // A log that does not exist yet reads as empty.
    ssize_t n = in ? ::read(in.get(), buf, sizeof buf) : 0;
    if (n > 0 && !json) {
      std::cout.write(buf, n);
      continue;
    }
    if (n > 0) {
      // A read can stop in the middle of a line: of "ab", a newline and "cd", only ab becomes an
      // object now, and cd stays in partial until its newline arrives.
      partial.append(buf, static_cast<size_t>(n));
      for (size_t end; (end = partial.find('\n')) != std::string::npos;) {
        std::cout << logLineJson(partial.substr(0, end)) << "\n";
        partial.erase(0, end + 1);
      }
      continue;
    }
    // Without this the latest lines could sit in the buffer for as long as the wait lasts.
    std::cout.flush();
    if (!follow) return 0;
    changes->wait();
    // Tried again at each wake-up until the log exists; an open one is kept, as its descriptor
    // holds the reading position.
    if (!in) in = kg::files::UniqueFd(kg::files::openRegularFile(kg::control::kSystemLogPath));
  }
}

}  // namespace kgsim

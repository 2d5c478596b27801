// kgsim's verbs against a process that links nothing of the system and sends
// the same request itself, and `kgsim boot` against starting launchd bare
// and watching the state file until SpringBoard is ready; each pair in turn.
#include <KGControl/ControlProtocol.h>
#include <KGDevice/State.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "BenchSupport.h"

namespace kg::bench {
namespace {

constexpr int kVerbRuns = 40;
constexpr int kBoots = 9;

double timedRun(const std::vector<std::string>& argv) {
  double start = monotonicMicros();
  if (!runProgram(argv)) throw std::runtime_error(argv[0] + " failed");
  return monotonicMicros() - start;
}

// launchd started as kgsim starts it, then the state file watched until
// SpringBoard has finished starting, and the watch released.
double bareBoot(const BenchDevice& device) {
  const auto state = device.host(kg::device::kStatePath);
  int changes = inotify_init1(IN_CLOEXEC);
  inotify_add_watch(changes, state.parent_path().c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
  double start = monotonicMicros();
  pid_t child = fork();
  if (child == 0) {
    setsid();
    if (fork() != 0) _exit(0);
    if (chdir(device.root().c_str()) != 0) _exit(127);
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    const std::string launchd = binary("launchd");
    execl(launchd.c_str(), launchd.c_str(), nullptr);
    _exit(127);
  }
  waitpid(child, nullptr, 0);
  for (;;) {
    pollfd event{changes, POLLIN, 0};
    if (poll(&event, 1, 10000) <= 0) throw std::runtime_error("SpringBoard did not come up bare");
    char drained[4096];
    [[maybe_unused]] auto n = read(changes, drained, sizeof drained);
    device.makeCurrent();
    auto now = kg::device::currentState();
    if (now.springBoardPid > 0 && now.springBoardReadyCount == now.springBoardStartCount) break;
  }
  // A watcher releases its watch as it ends, as kgsim does; the kernel may
  // wait milliseconds for its readers to settle then.
  close(changes);
  return monotonicMicros() - start;
}

}  // namespace

Rows kgsimRows() {
  BenchDevice device;
  device.makeCurrent();
  const std::string root = device.root().string();
  const std::string socket = device.host(kg::control::kControlSocketPath).string();
  auto kgsim = [&](std::vector<std::string> words) {
    words.insert(words.begin(), {binary("kgsim"), "--root", root});
    return words;
  };
  auto floor = [&](std::vector<std::string> words) {
    words.insert(words.begin(), {binary("kg_floor_message"), socket});
    return words;
  };

  std::vector<double> boots, bareBoots;
  for (int i = 0; i < kBoots; ++i) {
    boots.push_back(timedRun(kgsim({"boot"})));
    timedRun(kgsim({"shutdown"}));
    bareBoots.push_back(bareBoot(device));
    timedRun(kgsim({"shutdown"}));
  }
  Rows rows{{"kgsim boot, to SpringBoard ready", median(boots) / 1e3, median(bareBoots) / 1e3, "ms",
             "launchd started bare, the state file watched until SpringBoard is ready, the watch "
             "released"}};

  timedRun(kgsim({"boot"}));
  const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> verbs = {
      {{"dump"}, {"dump"}}, {{"tap", "160", "10"}, {"tap", "160", "10"}}, {{"state"}, {"ping"}}};
  for (const auto& [words, request] : verbs) {
    std::vector<double> now, least;
    for (int i = 0; i < kVerbRuns; ++i) {
      now.push_back(timedRun(kgsim(words)));
      least.push_back(timedRun(floor(request)));
    }
    std::string what = "kgsim " + words.front();
    rows.push_back({what, median(now) / 1e3, median(least) / 1e3, "ms",
                    "a bare process sending `" + request.front() + "` and reading the answer"});
  }
  timedRun(kgsim({"shutdown"}));
  return rows;
}

}  // namespace kg::bench

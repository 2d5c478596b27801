// Pushing a screen in the settings program (the plugin manager, from the main
// screen, in a window as the program shows it) against pushing a plain
// controller onto the same navigation stack; each is popped again, and the
// two are taken in turn. Launching the program until it says it is up with
// its first screen, against a process linked alike that says so at once.
#include <DefaultSettings.h>
#include <Foundation/NSBundle.h>
#include <Registration.h>
#include <Shared/Keys.h>
#include <Shared/Settings.h>
#include <UIKit/UINavigationController.h>
#include <UIKit/UIScreen.h>
#include <UIKit/UIWindow.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "../prefs/PluginManagerViewController.h"
#include "../prefs/RootViewController.h"
#include "../prefs/Screens.h"
#include "BenchSupport.h"

namespace kg::bench {
namespace {

constexpr int kPushes = 300;
constexpr int kWarmUp = 30;
constexpr auto kSettling = std::chrono::milliseconds(200);
constexpr int kLaunches = 31;
constexpr const char* kPrefsApp = "/Applications/KestrelgatePrefs.app";

// Push, lay out and pop, as the main screen's row does but without the slide.
double pushAndPop(UIWindow& window, UINavigationController& navigation,
                  const std::function<std::shared_ptr<UIViewController>()>& make) {
  double start = monotonicMicros();
  navigation.pushViewController(make(), false);
  window.layoutIfNeeded();
  navigation.popViewControllerAnimated(false);
  window.layoutIfNeeded();
  return monotonicMicros() - start;
}

// This process's environment as SpringBoard gives it to a program it starts
// (the device root is already in it), on the real clock.
std::vector<std::string> programEnvironment() {
  std::vector<std::string> variables{"KG_READY_FD=3", std::string("KG_MAIN_BUNDLE=") + kPrefsApp};
  for (char** variable = environ; *variable; ++variable) {
    std::string_view text(*variable);
    if (!text.starts_with("KG_READY_FD=") && !text.starts_with("KG_MAIN_BUNDLE=") &&
        !text.starts_with("KG_DEVICE_CLOCK=")) {
      variables.emplace_back(text);
    }
  }
  return variables;
}

// Starts `executable` as SpringBoard starts a program and times it until it
// writes "ready"; then ends it.
double launchUntilReady(const std::string& executable) {
  int ready[2];
  if (::pipe2(ready, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
  // Above the descriptor the child gets it as, so that the copy clears close-on-exec.
  const int writer = ::fcntl(ready[1], F_DUPFD_CLOEXEC, 10);
  ::close(ready[1]);
  if (writer < 0) throw std::runtime_error("no descriptor for the pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, writer, 3);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  auto variables = programEnvironment();
  std::vector<char*> envp;
  for (auto& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);
  char* argv[] = {const_cast<char*>(executable.c_str()), nullptr};
  pid_t pid = -1;
  double start = monotonicMicros();
  int spawned = posix_spawn(&pid, executable.c_str(), &actions, nullptr, argv, envp.data());
  ::close(writer);
  posix_spawn_file_actions_destroy(&actions);
  char word[8] = {};
  pollfd wait{ready[0], POLLIN, 0};
  bool up = spawned == 0 && ::poll(&wait, 1, 10'000) == 1 && ::read(ready[0], word, 6) == 6;
  double took = monotonicMicros() - start;
  ::close(ready[0]);
  if (spawned == 0) {
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
  }
  if (!up) throw std::runtime_error(executable + " did not say it was up");
  return took;
}

Row launchRow(const BenchDevice& device) {
  const std::string app = device.host(std::string(kPrefsApp) + "/KestrelgatePrefs").string();
  const std::string floor = device.host(std::string(kPrefsApp) + "/kg_floor_prefs_launch").string();
  std::filesystem::copy_file(binary("kg_floor_prefs_launch"), floor);
  // Past the last count that asks about the announcements, as most launches are.
  kg::shared::setSetting(kg::shared::kKestrelgateViewAnnouncements,
                         plist::Value(std::int64_t{300}));
  std::vector<double> launches, floors;
  for (int i = 0; i < kLaunches; ++i) {
    launches.push_back(launchUntilReady(app));
    floors.push_back(launchUntilReady(floor));
  }
  std::filesystem::remove(floor);
  return {"settings program: launching it until it is up with its first screen",
          median(launches) / 1e3, median(floors) / 1e3, "ms",
          "a process linked alike that says it is up at once, in turn"};
}

}  // namespace

Rows settingsRows() {
  BenchDevice device;
  device.makeCurrent();
  kg::assistant::createMissingSettingsFiles();
  kg::assistant::registerPlugins();
  kg::setMainBundlePath("/Applications/KestrelgatePrefs.app");

  auto window = kg::initWithFrame<UIWindow>(UIScreen::mainScreen()->bounds());
  auto navigation = std::make_shared<UINavigationController>();
  navigation->initWithRootViewController(kg::prefs::groupedScreen<RootViewController>());
  window->setRootViewController(navigation);
  window->makeKeyAndVisible();
  window->layoutIfNeeded();

  // An installed program's files are long settled; files read again and again
  // are kept only once their times lie behind the clock.
  std::this_thread::sleep_for(kSettling);

  auto screen = [] { return kg::prefs::groupedScreen<PluginManagerViewController>(); };
  auto plain = [] { return kg::plainInit<UIViewController>(); };
  std::vector<double> pushes, plainPushes;
  for (int i = 0; i < kPushes + kWarmUp; ++i) {
    double now = pushAndPop(*window, *navigation, screen);
    double floor = pushAndPop(*window, *navigation, plain);
    if (i < kWarmUp) continue;
    pushes.push_back(now);
    plainPushes.push_back(floor);
  }
  return {{"settings program: pushing the plugin manager and back", median(pushes) / 1e3,
           median(plainPushes) / 1e3, "ms",
           "pushing a plain controller onto the same stack and back, in turn"},
          launchRow(device)};
}

}  // namespace kg::bench

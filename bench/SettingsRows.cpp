// Pushing a screen in the settings program (the plugin manager, from the main
// screen, in a window as the program shows it) against pushing a plain
// controller onto the same navigation stack; each is popped again, and the
// two are taken in turn.
#include <DefaultSettings.h>
#include <Foundation/NSBundle.h>
#include <Registration.h>
#include <UIKit/UINavigationController.h>
#include <UIKit/UIScreen.h>
#include <UIKit/UIWindow.h>

#include <chrono>
#include <functional>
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
           "pushing a plain controller onto the same stack and back, in turn"}};
}

}  // namespace kg::bench

// UIApplicationMain: every program of the device, SpringBoard too, starts
// here.
#include <CoreFoundation/notify.h>
#include <Foundation/NSLog.h>
#include <Foundation/NSRunLoop.h>
#include <KGAppHost/ProgramHost.h>
#include <KGDevice/Applications.h>
#include <KGDevice/State.h>
#include <KGDeviceFiles/DevicePath.h>
#include <KGRuntime/Clock.h>
#include <KGRuntime/DarwinDeliveries.h>
#include <UIKit/UIApplication.h>
#include <UIKit/UIDevice.h>
#include <dispatch/dispatch.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Set by SpringBoard for the programs it launches: the device's virtual
// clock as "MOMENT WALL-SECONDS", and the descriptor on which the program
// says it is up.
constexpr const char* kDeviceClockVariable = "KG_DEVICE_CLOCK";
constexpr const char* kReadyFdVariable = "KG_READY_FD";

void joinDeviceClock(int argc, char** argv) {
  if (const char* clock = std::getenv(kDeviceClockVariable); clock && *clock) {
    double moment = 0, wall = 0;
    if (std::sscanf(clock, "%lf %lf", &moment, &wall) == 2) {
      kg::useVirtualClock(moment, wall);
      return;
    }
  }
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--virtual-clock") == 0) kg::useVirtualClock();
  }
}

template <class T>
std::shared_ptr<T> instanceOf(const std::string& className, id& object) {
  Class cls = NSClassFromString(className);
  object = cls ? cls->createInstance() : nullptr;
  return std::dynamic_pointer_cast<T>(object);
}

void tellReady() {
  const char* fdText = std::getenv(kReadyFdVariable);
  if (!fdText || !*fdText) return;
  int fd = std::atoi(fdText);
  [[maybe_unused]] auto written = ::write(fd, "ready\n", 6);
  ::close(fd);
  ::unsetenv(kReadyFdVariable);
}

// SIGTERM ends the program as a quit does: the delegate hears of it first.
void terminateOnSignal() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  ::sigprocmask(SIG_BLOCK, &set, nullptr);
  int fd = ::signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
  if (fd < 0) return;
  NSRunLoop::mainRunLoop().addFileDescriptor(fd, [] {
    kg::app::terminate(*UIApplication::sharedApplication());
    std::fflush(nullptr);
    std::_Exit(0);
  });
}

// Windows of the device redraw after a pass of the loop that ran timers,
// queued blocks or Darwin notification callbacks, or answered a request that
// may change the screen. A bare wake-up of the notification socket (any post
// anywhere wakes every observing process) counts for nothing, or posts would
// answer posts.
void announceScreenChanges() {
  NSRunLoop::mainRunLoop().setPassObserver([](const NSRunLoop::Pass& pass) {
    static std::uint64_t deliveries = 0;
    auto activity = kg::app::ProgramHost::shared().server().takeActivity();
    std::uint64_t now = kg::darwinDeliveries();
    bool delivered = now != deliveries;
    deliveries = now;
    if (pass.blocks || pass.timers || delivered || activity.changedScreen) {
      notify_post(kg::control::kScreenChangedNotification);
    }
  });
}

// A program's openURL: goes to SpringBoard, which brings the address's
// program to the front; off the main thread, since SpringBoard first sends
// this program to the background and waits for its answer.
void openURLsThroughSpringBoard() {
  kg::ui::setURLOpener([](const std::string&, std::shared_ptr<NSURL> url) {
    std::string address = url->absoluteString();
    std::string program = kg::processName();
    dispatch_async(
        dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [address, program] {
          auto path = kg::files::hostPath(kg::control::kControlSocketPath);
          int fd = path ? kg::control::connectTo(*path) : -1;
          auto reply = fd >= 0 ? kg::control::exchange(fd, {"open", address}) : std::nullopt;
          if (fd >= 0) ::close(fd);
          if (!reply || !reply->ok) {
            NSLog("%@: SpringBoard did not open %@: %@", program, address,
                  reply ? reply->status : std::string("it does not answer"));
          }
        });
  });
}

void listen(const std::string& identifier) {
  if (!kg::device::isPlainIdentifier(identifier)) {
    NSLog("%@: the bundle identifier `%@` names no control socket; kgsim cannot reach it",
          kg::processName(), identifier);
    return;
  }
  auto path = kg::files::hostPath(kg::control::controlSocketPath(identifier));
  auto listening = path ? kg::app::ProgramHost::shared().server().start(*path)
                        : kg::Outcome::refused("its control socket is outside the device root");
  if (!listening) NSLog("%@ cannot listen for kgsim: %@", kg::processName(), listening.reason());
}

}  // namespace

int UIApplicationMain(int argc, char** argv, const std::string& principalClassName,
                      const std::string& delegateClassName) {
  if (argc > 0 && argv[0]) {
    const char* slash = std::strrchr(argv[0], '/');
    kg::setProcessName(slash ? slash + 1 : argv[0]);
  }
  joinDeviceClock(argc, argv);
  UIDevice::currentDevice()->setOrientation(kg::device::currentState().orientation);

  id applicationObject;
  auto application = principalClassName.empty()
                         ? kg::plainInit<UIApplication>()
                         : instanceOf<UIApplication>(principalClassName, applicationObject);
  if (!application) {
    NSLog("%@: there is no application class %@", kg::processName(), principalClassName);
    return 1;
  }
  UIApplication::setSharedApplication(application);
  // The application does not keep its delegate alive; the host does.
  static id delegateObject;
  std::shared_ptr<UIApplicationDelegate> delegate;
  if (!delegateClassName.empty()) {
    delegate = instanceOf<UIApplicationDelegate>(delegateClassName, delegateObject);
    if (!delegate) {
      NSLog("%@: there is no application delegate class %@", kg::processName(), delegateClassName);
      return 1;
    }
  }
  application->setDelegate(delegate);
  terminateOnSignal();
  announceScreenChanges();
  openURLsThroughSpringBoard();

  kg::app::launch(*application, {});
  // Started on a turned device, the program opens turned as far as its screens allow.
  if (int orientation = UIDevice::currentDevice()->orientation();
      orientation >= 2 && orientation <= 4) {
    kg::app::ProgramHost::shared().rotate(orientation);
  }
  // Once what the launch scheduled for the first turn of the loop has run.
  kg::performAfterDelay(0, [] {
    listen(kg::app::ProgramHost::shared().identifier());
    tellReady();
  });

  auto& loop = NSRunLoop::mainRunLoop();
  // On the virtual clock time moves only when the device's clock is advanced.
  for (;;) loop.runUntil([] { return false; }, 3600);
}

// SpringBoard: the device's shell. It loads the substrate's extensions,
// offers its private classes by name, hosts Notification Center's widgets and
// listens for kgsim, all on its main run loop.
#include <Foundation/NSBundle.h>
#include <Foundation/NSLog.h>
#include <Foundation/NSRunLoop.h>
#include <KGControl/ControlProtocol.h>
#include <KGDevice/RadioOwner.h>
#include <KGDevice/State.h>
#include <KGFoundation/DevicePath.h>
#include <KGRuntime/Clock.h>
#include <UIKit/UIDevice.h>
#include <unistd.h>

#include <cstring>

#include "Lifecycle.h"
#include "SpringBoardApplication.h"
#include "SpringBoardClasses.h"
#include "SpringBoardVerbs.h"
#include "SubstrateLoader.h"
#include "WidgetHost.h"

int main(int argc, char** argv) {
  bool virtualClock = argc > 1 && std::strcmp(argv[1], "--virtual-clock") == 0;
  if (virtualClock) kg::useVirtualClock();
  kg::setProcessName("SpringBoard");
  kg::setMainBundlePath("/System/Library/CoreServices/SpringBoard.app");

  auto state = kg::device::currentState();
  UIDevice::currentDevice()->setOrientation(state.orientation);
  UIApplication::setSharedApplication(std::make_shared<kg::springboard::SpringBoardApplication>());

  auto host = std::make_unique<kg::springboard::WidgetHost>();
  kg::springboard::registerSpringBoardClasses({[&host] { host->close(); }});

  // On the virtual clock the radios follow the clock kgsim advances here.
  std::unique_ptr<kg::device::RadioOwner> radios;
  if (virtualClock) radios = std::make_unique<kg::device::RadioOwner>();

  auto substrate = kg::springboard::runSubstrateLoader();
  std::int64_t startCount = 0;
  kg::device::updateState([&](kg::device::State& s) {
    s.springBoardStartCount += 1;
    startCount = s.springBoardStartCount;
    s.springBoardPid = ::getpid();
    s.safeMode = substrate.safeMode;
    s.notificationCenterOpen = false;
    s.frontmostApplication.clear();
    s.torchLit = false;  // no capture session outlives a SpringBoard start
    s.torchHolderPid = 0;
  });
  host->loadWidgets();
  NSLog("SpringBoard started%@ with %d extension(s) and %d widget(s)",
        substrate.safeMode ? " in safe mode" : "", static_cast<int>(substrate.loaded.size()),
        static_cast<int>(host->widgetPaths().size()));

  // kgsim may talk to SpringBoard once what the extensions scheduled for the
  // first turns of the loop, and the notifications they posted, have been
  // served.
  kg::control::ControlServer server("SpringBoard");
  kg::springboard::registerSpringBoardVerbs(server, *host);
  // A relaunch, reboot or power-down asked for by a command ends the process
  // once the command is answered.
  server.setHooks({[] { kg::springboard::setHandlingCommand(true); },
                   [&startCount](kg::sim::Reply& reply) {
                     kg::springboard::setHandlingCommand(false);
                     auto exitStatus = kg::springboard::pendingExit();
                     if (exitStatus && reply.ok) {
                       reply.status = *exitStatus == kg::sim::kExitPowerDown
                                          ? "powering-off"
                                          : "restarting " + std::to_string(startCount);
                     }
                   },
                   [] {
                     if (auto exitStatus = kg::springboard::pendingExit()) {
                       kg::springboard::exitNow(*exitStatus);
                     }
                   }});
  kg::performAfterDelay(0, [&server] {
    kg::springboard::postAndWait("com.kestrelgate.kgsim.springboard-ready", 10);
    std::string why;
    auto path = kg::device::hostPath(kg::sim::kControlSocketPath);
    if (!path) why = "the control socket is outside the device root";
    if (!path || !server.start(*path, &why)) {
      NSLog("SpringBoard cannot listen for kgsim: %@", why);
      kg::springboard::exitNow(1);
    }
  });

  auto& loop = NSRunLoop::mainRunLoop();
  if (virtualClock) {
    // Virtual time moves only when kgsim advances it.
    for (;;) loop.runUntil([] { return false; }, 3600);
  }
  loop.run();
  return 0;
}

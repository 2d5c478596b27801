// SpringBoard: the device's shell. It loads the substrate's extensions,
// offers its private classes by name, hosts Notification Center's widgets and
// listens for kgsim, all on its main run loop.
#include <Foundation/NSBundle.h>
#include <Foundation/NSLog.h>
#include <Foundation/NSRunLoop.h>
#include <KGDevice/State.h>
#include <KGRuntime/Clock.h>
#include <UIKit/UIDevice.h>
#include <unistd.h>

#include <cstring>

#include "../control/KGSimControl.h"
#include "ControlServer.h"
#include "Lifecycle.h"
#include "SpringBoardApplication.h"
#include "SpringBoardClasses.h"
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

  auto substrate = kg::springboard::runSubstrateLoader();
  kg::device::updateState([&](kg::device::State& s) {
    s.springBoardStartCount += 1;
    s.springBoardPid = ::getpid();
    s.safeMode = substrate.safeMode;
    s.notificationCenterOpen = false;
    s.frontmostApplication.clear();
  });
  host->loadWidgets();
  NSLog("SpringBoard started%@ with %d extension(s) and %d widget(s)",
        substrate.safeMode ? " in safe mode" : "", static_cast<int>(substrate.loaded.size()),
        static_cast<int>(host->widgetPaths().size()));

  // kgsim may talk to SpringBoard once what the extensions scheduled for the
  // first turns of the loop, and the notifications they posted, have been
  // served.
  kg::springboard::ControlServer server(*host);
  kg::performAfterDelay(0, [&server] {
    kg::springboard::postAndWait("com.kestrelgate.kgsim.springboard-ready", 10);
    std::string why;
    if (!server.start(&why)) {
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

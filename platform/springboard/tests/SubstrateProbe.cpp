// A substrate extension for the simulator's tests. Its constructor leaves a
// marker file named after the probe (the crashing probe crashes instead); the SpringBoard probe
// also answers test notifications by calling SpringBoard's classes and application object.
#include <CoreFoundation/CFNotificationCenter.h>
#include <Foundation/NSLog.h>
#include <Foundation/NSRunLoop.h>
#include <KGDeviceFiles/PlistFile.h>
#include <SpringBoard/SBApplicationController.h>
#include <SpringBoard/SBPlatformController.h>
#include <SpringBoard/SBTelephonyManager.h>
#include <SpringBoard/SBUIController.h>
#include <SpringBoard/SBWiFiManager.h>
#include <SpringBoard/SpringBoard.h>
#include <signal.h>
#include <unistd.h>

#include <string>

namespace {

#ifdef KG_PROBE_OBSERVES
// Looks a class object up by name at run time and casts it to the wanted type. The result is null
// when the object is missing or of another type.
template <class C>
std::shared_ptr<C> classNamed(const char* name) {
  return std::dynamic_pointer_cast<C>(NSClassFromString(name));
}

// Gathers what the probe can see of SpringBoard's classes into one plist. The entries inside the
// if blocks are left out when their class is not found, so a missing key means something different
// from a false value.
void writeClassReport() {
  plist::Dictionary report;
  auto app = std::dynamic_pointer_cast<SpringBoard>(UIApplication::sharedApplication());
  report["applicationIsSpringBoard"] = static_cast<bool>(app);
  if (auto c = classNamed<SBPlatformControllerClass>("SBPlatformController")) {
    report["systemBuildVersion"] = c->sharedInstance()->systemBuildVersion();
  }
  if (auto c = classNamed<SBWiFiManagerClass>("SBWiFiManager")) {
    report["wiFiEnabled"] = c->sharedInstance()->wiFiEnabled();
    report["currentNetworkName"] = c->sharedInstance()->currentNetworkName();
  }
  if (auto c = classNamed<SBTelephonyManagerClass>("SBTelephonyManager")) {
    // This has to be asked before the call with true below, which creates the manager if there is
    // none and would make the answer true.
    report["telephonyBeforeCreation"] =
        static_cast<bool>(c->sharedTelephonyManagerCreatingIfNecessary(false));
    report["isInAirplaneMode"] =
        c->sharedTelephonyManagerCreatingIfNecessary(true)->isInAirplaneMode();
  }
  if (auto c = classNamed<SBApplicationControllerClass>("SBApplicationController")) {
    auto camera = c->sharedInstance()->applicationWithDisplayIdentifier("com.apple.camera");
    // An empty string stands for a camera application that was not found, since there is then no
    // object to ask for its identifier.
    report["camera"] = camera ? camera->displayIdentifier() : "";
    report["unknownApplication"] = static_cast<bool>(
        c->sharedInstance()->applicationWithDisplayIdentifier("com.example.none"));
  }
  report["uiController"] = static_cast<bool>(classNamed<SBUIControllerClass>("SBUIController"));
  // The file is written once, after all the answers are in, so a failure on the way leaves no
  // partial report from this run.
  plist::writeFile("/private/var/mobile/kgsim-probe-classes.plist",
                   plist::Value(std::move(report)));
}

// One callback serves all the registered names and tells them apart by the name alone. A name
// without a branch is only logged.
void onTest(CFNotificationCenterRef, void*, const char* name, const void*, const void*) {
  // The copy makes the comparisons below compare text; comparing the raw pointer with a literal
  // would compare addresses.
  std::string n = name;
  // Logged before any branch runs, because the crash branch never returns.
  NSLog("Probe received %@", n);
  if (n == "com.kestrelgate.kgsim.test.classes") {
    writeClassReport();
  } else if (n == "com.kestrelgate.kgsim.test.relaunch") {
    std::dynamic_pointer_cast<SpringBoard>(UIApplication::sharedApplication())
        ->relaunchSpringBoard();
  } else if (n == "com.kestrelgate.kgsim.test.reboot") {
    std::dynamic_pointer_cast<SpringBoard>(UIApplication::sharedApplication())->reboot();
  } else if (n == "com.kestrelgate.kgsim.test.powerdown") {
    std::dynamic_pointer_cast<SpringBoard>(UIApplication::sharedApplication())->powerDown();
  } else if (n == "com.kestrelgate.kgsim.test.crash") {
    ::kill(::getpid(), SIGKILL);
  } else if (n == "com.kestrelgate.kgsim.test.wifi-off") {
    classNamed<SBWiFiManagerClass>("SBWiFiManager")->sharedInstance()->setWiFiEnabled(false);
  } else if (n == "com.kestrelgate.kgsim.test.airplane-on") {
    // Passing true makes this work even when nothing has created the telephony manager yet.
    classNamed<SBTelephonyManagerClass>("SBTelephonyManager")
        ->sharedTelephonyManagerCreatingIfNecessary(true)
        ->setIsInAirplaneMode(true);
  } else if (n == "com.kestrelgate.kgsim.test.lock") {
    classNamed<SBUIControllerClass>("SBUIController")->sharedInstance()->lockFromSource(0);
  } else if (n == "com.kestrelgate.kgsim.test.timer") {
    // The block captures nothing, so it depends on no local of this call when it runs a second
    // later.
    kg::performAfterDelay(1, [] { NSLog("Probe: 1 s timer fired"); });
  } else if (n == "com.kestrelgate.kgsim.test.camera") {
    // The switcher takes an application object rather than an identifier, so the camera is first
    // looked up through the application controller.
    auto apps =
        classNamed<SBApplicationControllerClass>("SBApplicationController")->sharedInstance();
    classNamed<SBUIControllerClass>("SBUIController")
        ->sharedInstance()
        ->activateApplicationFromSwitcher(
            apps->applicationWithDisplayIdentifier("com.apple.camera"));
  }
}
#endif

// Runs while the library is being loaded, so the loader needs to call nothing by name. In the
// crashing build the signal is raised before the marker is written, and with the default signal
// action no marker appears.
__attribute__((constructor)) void probeLoaded() {
#ifdef KG_PROBE_CRASHES
  ::raise(SIGSEGV);
#endif
  std::string marker = std::string("/private/var/mobile/kgsim-probe-") + KG_PROBE_NAME;
  // Storing the process id lets a test tell which process loaded the probe, and tell a relaunched
  // one from its predecessor.
  plist::writeFile(marker, plist::Value(static_cast<std::int64_t>(::getpid())));
#ifdef KG_PROBE_OBSERVES
  // This list must match the names compared in onTest: a branch whose name is missing here is
  // never reached.
  for (const char* name :
       {"com.kestrelgate.kgsim.test.classes", "com.kestrelgate.kgsim.test.relaunch",
        "com.kestrelgate.kgsim.test.wifi-off", "com.kestrelgate.kgsim.test.airplane-on",
        "com.kestrelgate.kgsim.test.lock", "com.kestrelgate.kgsim.test.camera",
        "com.kestrelgate.kgsim.test.reboot", "com.kestrelgate.kgsim.test.powerdown",
        "com.kestrelgate.kgsim.test.crash", "com.kestrelgate.kgsim.test.timer"}) {
    // The Darwin center carries notifications between processes, so a test outside SpringBoard can
    // trigger them. The observer is null because onTest keeps no state of its own.
    CFNotificationCenterAddObserver(CFNotificationCenterGetDarwinNotifyCenter(), nullptr, onTest,
                                    name, nullptr, CFNotificationSuspensionBehaviorHold);
  }
#endif
}

}  // namespace

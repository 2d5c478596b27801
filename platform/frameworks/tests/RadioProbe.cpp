// A substrate extension for the radio tests: in SpringBoard it logs every
// completed radio change, and turns WiFi off through SpringBoard's WiFi
// manager when asked, as the Comm plugin does.
#include <CoreFoundation/CFNotificationCenter.h>
#include <Foundation/NSLog.h>
#include <KGDevice/State.h>
#include <SpringBoard/SBWiFiManager.h>

namespace {

void onChange(CFNotificationCenterRef, void*, const char*, const void*, const void*) {
  NSLog("Radio probe saw a radio change");
}

void onWiFiOff(CFNotificationCenterRef, void*, const char*, const void*, const void*) {
  auto wifi = std::dynamic_pointer_cast<SBWiFiManagerClass>(NSClassFromString("SBWiFiManager"));
  if (wifi) wifi->sharedInstance()->setWiFiEnabled(false);
}

__attribute__((constructor)) void start() {
  auto center = CFNotificationCenterGetDarwinNotifyCenter();
  CFNotificationCenterAddObserver(center, nullptr, onChange, kg::device::kRadioChangedNotification,
                                  nullptr, CFNotificationSuspensionBehaviorDeliverImmediately);
  CFNotificationCenterAddObserver(center, nullptr, onWiFiOff,
                                  "com.kestrelgate.test.radio-probe.wifi-off", nullptr,
                                  CFNotificationSuspensionBehaviorDeliverImmediately);
}

}  // namespace

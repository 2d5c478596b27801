// Run by the substrate loader when it loads the library into SpringBoard.
#include <CoreFoundation/CFNotificationCenter.h>
#include <Shared/Notifications.h>

#include "Deletion.h"
#include "KestrelgateProAssistant.h"
#include "Registration.h"

namespace {

void registerPluginsCallback(CFNotificationCenterRef, void*, const char*, const void*,
                             const void*) {
  kg::assistant::registerPlugins();
}

void deletePluginCallback(CFNotificationCenterRef, void*, const char*, const void*, const void*) {
  kg::assistant::deletePlugin();
}

__attribute__((constructor)) void KestrelgateProAssistantLoaded() {
  auto* center = CFNotificationCenterGetDarwinNotifyCenter();
  CFNotificationCenterAddObserver(center, nullptr, registerPluginsCallback,
                                  kg::shared::kRegisterPluginsNotification, nullptr,
                                  CFNotificationSuspensionBehaviorHold);
  CFNotificationCenterAddObserver(center, nullptr, deletePluginCallback,
                                  kg::shared::kDeletePluginNotification, nullptr,
                                  CFNotificationSuspensionBehaviorHold);
  kg::plainInit<KestrelgateProAssistant>()->startAssistant();
}

}  // namespace

#include "KestrelgateProAssistant.h"

#include <CoreFoundation/notify.h>
#include <Foundation/NSRunLoop.h>
#include <Shared/Notifications.h>

#include "DefaultSettings.h"

void KestrelgateProAssistant::startAssistant() {
  performSelector(sharedAs<KestrelgateProAssistant>(),
                  &KestrelgateProAssistant::setupPreferenceFile, 0.0);
}

void KestrelgateProAssistant::setupPreferenceFile() {
  kg::assistant::createMissingSettingsFiles();
  kg::assistant::recordPrefsVersion();
  notify_post(kg::shared::kRegisterPluginsNotification);
}

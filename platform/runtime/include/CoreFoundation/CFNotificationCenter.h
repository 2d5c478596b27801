#pragma once
// The Darwin notify center: observing notify_post names of the current device
// root. Callbacks run on the main run loop of the observing process, never
// inside the post call, whatever the suspension behaviour (this system has no
// suspended state, so every behaviour delivers at once). A post made by this
// process is delivered by the next pass of its main run loop (in a test,
// kg::advanceVirtualClock(0)); one from another process once it has arrived
// (NSRunLoop::runUntil waits for it).
#include <CoreFoundation/notify.h>

struct __CFNotificationCenter;
using CFNotificationCenterRef = __CFNotificationCenter*;

enum CFNotificationSuspensionBehavior {
  CFNotificationSuspensionBehaviorDrop = 1,
  CFNotificationSuspensionBehaviorCoalesce = 2,
  CFNotificationSuspensionBehaviorHold = 3,
  CFNotificationSuspensionBehaviorDeliverImmediately = 4,
};

// `object` and `userInfo` are always null for Darwin notifications.
typedef void (*CFNotificationCallback)(CFNotificationCenterRef center, void* observer,
                                       const char* name, const void* object, const void* userInfo);

CFNotificationCenterRef CFNotificationCenterGetDarwinNotifyCenter();

// Observes `name` for (observer, callBack); an observer may be null. Adding
// the same observer and name again replaces its callback. Observers of one
// name are called in the order they were added. A null name observes nothing
// (Darwin notifications have no wildcard); `object` is ignored.
void CFNotificationCenterAddObserver(CFNotificationCenterRef center, const void* observer,
                                     CFNotificationCallback callBack, const char* name,
                                     const void* object,
                                     CFNotificationSuspensionBehavior suspensionBehavior);
// Removes the observer for `name`, or for every name when `name` is null.
void CFNotificationCenterRemoveObserver(CFNotificationCenterRef center, const void* observer,
                                        const char* name, const void* object);
void CFNotificationCenterRemoveEveryObserver(CFNotificationCenterRef center, const void* observer);
// The same as notify_post(name); the other arguments are ignored.
void CFNotificationCenterPostNotification(CFNotificationCenterRef center, const char* name,
                                          const void* object, const void* userInfo,
                                          bool deliverImmediately);

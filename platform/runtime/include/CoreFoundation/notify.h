#pragma once
// Darwin notifications: named signals without payload between the processes
// of one device root (see CFNotificationCenter.h for observing them).

inline constexpr int NOTIFY_STATUS_OK = 0;
inline constexpr int NOTIFY_STATUS_INVALID_NAME = 1;
inline constexpr int NOTIFY_STATUS_FAILED = 1000000;

// Signals `name` to every process of the current device root that observes
// it, this one included. It never blocks and never waits for an observer;
// delivery happens later, on each observer's main run loop. Posts in quick
// succession may reach an observer as one delivery, but a delivery always
// follows the last post. NOTIFY_STATUS_OK, or NOTIFY_STATUS_INVALID_NAME for
// a null or empty name, or NOTIFY_STATUS_FAILED when the device root does not
// exist or its notification folder cannot be made.
int notify_post(const char* name);

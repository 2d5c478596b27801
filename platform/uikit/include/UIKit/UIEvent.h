#pragma once
// An event the window hands to responders. Touches travel on their own
// (see UITouch.h); motion events such as a shake carry one of these.
#include <Foundation/NSObject.h>

enum UIEventType {
  UIEventTypeTouches = 0,
  UIEventTypeMotion = 1,
  UIEventTypeRemoteControl = 2,
};

enum UIEventSubtype {
  UIEventSubtypeNone = 0,
  UIEventSubtypeMotionShake = 1,
};

class UIEvent : public NSObject {
 public:
  UIEvent(UIEventType type, UIEventSubtype subtype, double timestamp)
      : type_(type), subtype_(subtype), timestamp_(timestamp) {}

  UIEventType type() const { return type_; }
  UIEventSubtype subtype() const { return subtype_; }
  // Seconds on the process clock when the event happened.
  double timestamp() const { return timestamp_; }

 private:
  UIEventType type_;
  UIEventSubtype subtype_;
  double timestamp_;
};

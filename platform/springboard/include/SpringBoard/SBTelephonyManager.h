/*
 * Abstract airplane-mode switch, read and set on one manager that the class object hands out; the
 * caller's flag says whether to create it.
 */
#pragma once
#include <Foundation/NSObject.h>

class SBTelephonyManager : public NSObject {
 public:
  virtual bool isInAirplaneMode() = 0;
  virtual void setIsInAirplaneMode(bool on) = 0;
};

class SBTelephonyManagerClass : public NSClass {
 public:
  using NSClass::NSClass;
  virtual std::shared_ptr<SBTelephonyManager> sharedTelephonyManagerCreatingIfNecessary(
      bool create) const = 0;
};

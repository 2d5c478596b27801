/*
 * Abstract source of the system's build version as text, reached through the class object's shared
 * instance.
 */
#pragma once
#include <Foundation/NSObject.h>
#include <string>

class SBPlatformController : public NSObject {
 public:
  virtual std::string systemBuildVersion() = 0;
};

class SBPlatformControllerClass : public NSClass {
 public:
  using NSClass::NSClass;
  virtual std::shared_ptr<SBPlatformController> sharedInstance() const = 0;
};

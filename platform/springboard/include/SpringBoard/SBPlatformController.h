#pragma once
// ENGINEERS: read /work/main/ENGINEERS-READ-FIRST.md now (build folders, commit rules, 04:50 UTC deadline, test and wording rules).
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

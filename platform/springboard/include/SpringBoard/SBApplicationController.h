#pragma once
// Knows the installed applications by their bundle identifier.
#include <Foundation/NSObject.h>
#include <SpringBoard/SBApplication.h>
#include <string>

class SBApplicationController : public NSObject {
 public:
  // Nothing for an identifier SpringBoard does not know.
  virtual std::shared_ptr<SBApplication> applicationWithDisplayIdentifier(
      const std::string& identifier) = 0;
};

class SBApplicationControllerClass : public NSClass {
 public:
  using NSClass::NSClass;
  virtual std::shared_ptr<SBApplicationController> sharedInstance() const = 0;
};

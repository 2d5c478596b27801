#pragma once
// SpringBoard's private user-interface controller, looked up by name:
//   auto cls = std::dynamic_pointer_cast<SBUIControllerClass>(NSClassFromString("SBUIController"));
#include <Foundation/NSObject.h>
#include <SpringBoard/SBApplication.h>

class SBUIController : public NSObject {
 public:
  virtual void lockFromSource(int source) = 0;
  virtual void activateApplicationFromSwitcher(
      const std::shared_ptr<SBApplication>& application) = 0;
};

class SBUIControllerClass : public NSClass {
 public:
  using NSClass::NSClass;
  virtual std::shared_ptr<SBUIController> sharedInstance() const = 0;
};

#pragma once
// ENGINEERS: read /work/main/ENGINEERS-READ-FIRST.md now (build folders, commit rules, 04:50 UTC deadline, test and wording rules).
// SpringBoard's application object, the shared application inside SpringBoard:
//   std::dynamic_pointer_cast<SpringBoard>(UIApplication::sharedApplication())
#include <UIKit/UIApplication.h>

class SpringBoard : public UIApplication {
 public:
  // Ends this SpringBoard; launchd starts a new one.
  virtual void relaunchSpringBoard() = 0;
  virtual void reboot() = 0;
  virtual void powerDown() = 0;
};

#pragma once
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

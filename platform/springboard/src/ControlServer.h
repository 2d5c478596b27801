#pragma once
// The control socket inside the device root through which kgsim drives this
// SpringBoard. Each connection carries one request; it is handled on the
// main run loop and answered when the device has handled it.
#include <string>
#include <vector>

#include "../control/KGSimControl.h"
#include "WidgetHost.h"

namespace kg::springboard {

class ControlServer {
 public:
  explicit ControlServer(WidgetHost& host) : host_(host) {}
  // Listens and serves on the main run loop; false with a reason on failure.
  bool start(std::string* error);

  kg::sim::Reply handle(const std::vector<std::string>& words);

 private:
  void acceptOne();
  void listen();

  WidgetHost& host_;
  int listenFd_ = -1;
  int token_ = 0;
};

// Posts a Darwin notification and runs the main run loop until this
// process's observers of it have run (bounded); false when it never came.
bool postAndWait(const std::string& name, double realTimeoutSeconds);

}  // namespace kg::springboard

#pragma once
// The verbs SpringBoard answers on its control socket besides the toolkit's:
// Notification Center, programs, the device's clock and orientation,
// notifications. The on-screen verbs go to what is on screen.
#include <KGControl/ControlServer.h>

#include <string>

namespace kg::springboard {

class SpringBoardDelegate;

void registerSpringBoardVerbs(kg::control::ControlServer& server, SpringBoardDelegate& board);

// Posts a Darwin notification and runs the main run loop until this
// process's observers of it have run (bounded); false when it never came.
bool postAndWait(const std::string& name, double realTimeoutSeconds);

}  // namespace kg::springboard

#pragma once
// The verbs SpringBoard answers on its control socket.
#include <KGControl/ControlServer.h>

#include <string>

#include "WidgetHost.h"

namespace kg::springboard {

void registerSpringBoardVerbs(kg::control::ControlServer& server, WidgetHost& host);

// Posts a Darwin notification and runs the main run loop until this
// process's observers of it have run (bounded); false when it never came.
bool postAndWait(const std::string& name, double realTimeoutSeconds);

}  // namespace kg::springboard

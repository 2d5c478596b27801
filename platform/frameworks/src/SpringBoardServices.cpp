// SpringBoardServices, a shared object at its device path. SpringBoard's
// server port stands for "SpringBoard is running": its process id.
#include <KGDevice/State.h>
#include <SpringBoardServices/SpringBoardServices.h>
#include <signal.h>

std::uint32_t SBSSpringBoardServerPort() {
  int pid = kg::device::currentState().springBoardPid;
  return pid > 0 && ::kill(pid, 0) == 0 ? static_cast<std::uint32_t>(pid) : 0;
}

void SBSetAirplaneModeEnabled(std::uint32_t port, bool enabled) {
  if (port == 0) return;
  kg::device::setRadioEnabled(kg::device::Radio::AirplaneMode, enabled);
}

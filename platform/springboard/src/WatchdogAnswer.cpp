/*
 * Echoes each heartbeat byte from the main run loop, so a blocked loop leaves it unanswered.
 */
#include <Foundation/NSRunLoop.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

#include "Watchdog.h"

namespace kg::springboard {

void answerWatchdog() {
  const char* text = std::getenv(kWatchdogFdVariable);
  if (!text || !*text) return;
  int fd = std::atoi(text);
  ::unsetenv(kWatchdogFdVariable);
  // Fails for a descriptor that is not open, and keeps programs started later from inheriting it.
  if (fd < 0 || ::fcntl(fd, F_SETFD, FD_CLOEXEC) != 0) return;
  NSRunLoop::mainRunLoop().addFileDescriptor(fd, [fd] {
    char beat;
    while (::recv(fd, &beat, 1, MSG_DONTWAIT) == 1) ::send(fd, &beat, 1, MSG_NOSIGNAL);
  });
}

}  // namespace kg::springboard

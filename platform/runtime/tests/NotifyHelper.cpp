// A second process for the notification tests and benchmarks, on the device
// root of its environment (KG_DEVICE_ROOT).
//   kg_notify_helper observe NAME...   prints "ready", then "received NAME main=1"
//                                      for each delivery; exits when stdin closes
//   kg_notify_helper echo IN OUT       posts OUT for each delivery of IN
//   kg_notify_helper stamp NAME [ADDRESS]
//                                      prints the monotonic clock in nanoseconds
//                                      at each delivery; with ADDRESS, also at
//                                      each datagram on that abstract Unix
//                                      address, from the same run loop
//   kg_notify_helper sink NAME [ADDRESS]
//                                      observes NAME (and ADDRESS) and does
//                                      nothing else
//   kg_notify_helper post NAME         posts NAME once and exits
#include <CoreFoundation/CFNotificationCenter.h>
#include <CoreFoundation/notify.h>
#include <Foundation/NSRunLoop.h>
#include <dispatch/dispatch.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

std::string echoName;

void printDelivery(CFNotificationCenterRef, void*, const char* name, const void*, const void*) {
  std::printf("received %s main=%d\n", name, kg::isMainThread() ? 1 : 0);
  std::fflush(stdout);
}

void stamp() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
  std::fflush(stdout);
}

void printStamp(CFNotificationCenterRef, void*, const char*, const void*, const void*) {
  stamp();
}

// A datagram socket at an abstract address, read on the main run loop.
bool observeDatagrams(const std::string& address, bool stamps) {
  int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  sockaddr_un name{};
  name.sun_family = AF_UNIX;
  if (fd < 0 || address.size() + 1 >= sizeof name.sun_path) return false;
  std::memcpy(name.sun_path + 1, address.data(), address.size());
  auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + address.size());
  if (bind(fd, reinterpret_cast<sockaddr*>(&name), length) != 0) return false;
  NSRunLoop::mainRunLoop().addFileDescriptor(fd, [fd, stamps] {
    char byte;
    while (recv(fd, &byte, 1, 0) > 0) {
      if (stamps) stamp();
    }
  });
  return true;
}

void ignore(CFNotificationCenterRef, void*, const char*, const void*, const void*) {}

void echo(CFNotificationCenterRef, void*, const char*, const void*, const void*) {
  notify_post(echoName.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  std::string mode = argv[1];
  if (mode == "post") return notify_post(argv[2]) == NOTIFY_STATUS_OK ? 0 : 1;
  auto* center = CFNotificationCenterGetDarwinNotifyCenter();
  if (mode == "observe") {
    for (int i = 2; i < argc; ++i) {
      CFNotificationCenterAddObserver(center, nullptr, printDelivery, argv[i], nullptr,
                                      CFNotificationSuspensionBehaviorDeliverImmediately);
    }
  } else if ((mode == "stamp" || mode == "sink") && argc <= 4) {
    CFNotificationCenterAddObserver(center, nullptr, mode == "stamp" ? printStamp : ignore, argv[2],
                                    nullptr, CFNotificationSuspensionBehaviorDeliverImmediately);
    if (argc == 4 && !observeDatagrams(argv[3], mode == "stamp")) return 1;
  } else if (mode == "echo" && argc == 4) {
    echoName = argv[3];
    CFNotificationCenterAddObserver(center, nullptr, echo, argv[2], nullptr,
                                    CFNotificationSuspensionBehaviorDeliverImmediately);
  } else {
    return 2;
  }
  NSRunLoop::mainRunLoop().addFileDescriptor(STDIN_FILENO, [] {
    char buffer[64];
    if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0) std::exit(0);
  });
  std::printf("ready\n");
  std::fflush(stdout);
  NSRunLoop::mainRunLoop().run();
  return 0;
}

// kg_floor_datagram stamp|sink ADDRESS: the least a notification wake-up can
// cost. Binds a Unix datagram socket at the abstract ADDRESS, prints "ready",
// and for each datagram received prints the monotonic clock in nanoseconds
// ("stamp") or does nothing ("sink"). Exits when its standard input closes.
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const bool stamp = std::strcmp(argv[1], "stamp") == 0;
  const std::string name = argv[2];
  int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (fd < 0 || name.size() + 1 >= sizeof address.sun_path) return 1;
  std::memcpy(address.sun_path + 1, name.data(), name.size());
  auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0) return 1;
  std::printf("ready\n");
  std::fflush(stdout);
  pollfd fds[2] = {{fd, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
  for (;;) {
    if (poll(fds, 2, -1) < 0) continue;
    if (fds[1].revents) return 0;
    char byte;
    if (recv(fd, &byte, 1, 0) < 0 || !stamp) continue;
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    std::fflush(stdout);
  }
}

// kg_floor_message SOCKET WORD...: the least a verb can cost, a process that
// links nothing of the system: it sends the words as one request on the
// control socket, reads the answer to its end and prints its body. Exits 0
// when the answer is "OK".
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (std::strlen(argv[1]) >= sizeof address.sun_path) return 2;
  std::strcpy(address.sun_path, argv[1]);
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return 1;
  std::string request = argv[2];
  for (int i = 3; i < argc; ++i) request.append("\t").append(argv[i]);
  request += "\n";
  if (write(fd, request.data(), request.size()) != static_cast<ssize_t>(request.size())) return 1;
  std::string answer;
  char buffer[65536];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) answer.append(buffer, n);
  auto body = answer.find('\n');
  if (body != std::string::npos)
    write(STDOUT_FILENO, answer.data() + body + 1, answer.size() - body - 1);
  return answer.starts_with("OK") ? 0 : 1;
}

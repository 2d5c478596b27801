// The README's session, run as the README holds it, on a device of the
// test's own.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// The indented block that begins with the line setting `kgsim`.
std::string sessionBlock(const fs::path& readme) {
  std::ifstream in(readme);
  std::string line, block;
  bool inside = false;
  while (std::getline(in, line)) {
    if (!inside && line == "    kgsim=build/default/bin/kgsim") inside = true;
    if (!inside) continue;
    if (!line.starts_with("    ")) break;
    block += line.substr(4) + "\n";
  }
  return block;
}

// A loopback port of the test's own for the session's server, so that runs
// side by side do not share it. The port stays bound, not listening, until the
// session ends: no other bind or outgoing connection takes it in the meantime,
// and the server, which binds with SO_REUSEADDR, may still.
struct ReservedPort {
  int fd = -1;
  int number = 0;
  ReservedPort() {
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // SO_REUSEADDR only once bound, so the kernel picks a port no socket holds.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
      int on = 1;
      ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
      number = ntohs(address.sin_port);
    }
  }
  ~ReservedPort() { ::close(fd); }
};

TEST(Readme, TheSessionRunsAsWritten) {
  const std::string block = sessionBlock(fs::path(KG_SOURCE_DIR) / "README.md");
  ASSERT_NE(block.find("$kgsim shutdown"), std::string::npos) << block;
  // A folder in which build/default is this build, so that the block's
  // paths lead where they do in the source folder.
  const fs::path work = fs::temp_directory_path() / ("kg-readme-" + std::to_string(::getpid()));
  fs::create_directories(work / "build");
  fs::create_symlink(KG_BUILD_DIR, work / "build/default");
  std::ofstream(work / "session.sh") << "set -euo pipefail\n" << block;
  const fs::path log = work / "session.log";
  const ReservedPort port;
  ASSERT_NE(port.number, 0) << "no loopback port to reserve";
  pid_t pid = ::fork();
  if (pid == 0) {
    ::setpgid(0, 0);
    if (::chdir(work.c_str()) != 0) ::_exit(127);
    setenv("KG_DEVICE_ROOT", (work / "device").c_str(), 1);
    setenv("PORT", std::to_string(port.number).c_str(), 1);
    setenv("KG_SIM_WATCH_PID", std::to_string(::getppid()).c_str(), 1);
    std::string command = "bash session.sh >" + log.string() + " 2>&1";
    ::execl("/bin/sh", "sh", "-c", command.c_str(), nullptr);
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::kill(-pid, SIGTERM);  // the loopback server of a session that stopped midway
  std::ifstream in(log);
  std::stringstream said;
  said << in.rdbuf();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << said.str();
  EXPECT_NE(said.str().find("Sent\tsupport@example.org\tHello\t"), std::string::npos) << said.str();
  std::system(
      ("build/default/bin/kgsim --root " + (work / "device").string() + " shutdown >/dev/null 2>&1")
          .c_str());
  fs::remove_all(work);
}

}  // namespace

#pragma once
// A simulated device for end-to-end tests: a temporary device root made with
// the build's kgsim, driven through kgsim in real processes, shut down and
// removed when the fixture goes away.
//
//   kg::testing::SimDevice device;              // kgsim init on a new root
//   device.copyIntoDevice(testPayload / "...", "/Library/...");
//   ASSERT_EQ(device.kgsim({"boot", "--virtual-clock"}).status, 0);
//   auto dump = device.kgsim({"dump"}).out;
//
// kgsim is found in $KG_BIN_DIR (set for every kg_test). A booted device also
// stops by itself when the test process ends, however it ends.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace kg::testing {

struct CommandResult {
  int status = -1;
  std::string out;
  std::string err;
};

class SimDevice {
 public:
  // kgsim is found first, so that a missing one leaves no root behind.
  explicit SimDevice(std::string model = "iPhone3,1") : program_(kgsimPath()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "kgsim-device-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
      throw std::runtime_error(std::string("cannot make a temporary device root: ") +
                               std::strerror(errno));
    }
    root_ = pattern;
    CommandResult made = kgsim({"init", "--model", model});
    if (made.status != 0) {
      std::filesystem::remove_all(root_);
      throw std::runtime_error("kgsim init failed: " + made.err);
    }
  }

  ~SimDevice() {
    // Quietly does nothing when the device is not booted.
    kgsim({"shutdown"});
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  SimDevice(const SimDevice&) = delete;
  SimDevice& operator=(const SimDevice&) = delete;

  const std::filesystem::path& root() const { return root_; }

  // Runs the build's kgsim with KG_DEVICE_ROOT set to this device.
  CommandResult kgsim(const std::vector<std::string>& args) {
    std::vector<std::string> words{program_};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<std::string> env{"KG_DEVICE_ROOT=" + root_.string(),
                                 "KG_SIM_WATCH_PID=" + std::to_string(::getpid())};
    for (char** e = environ; *e; ++e) {
      std::string_view entry(*e);
      if (!entry.starts_with("KG_DEVICE_ROOT=") && !entry.starts_with("KG_SIM_WATCH_PID=")) {
        env.emplace_back(entry);
      }
    }
    return run(words, env);
  }

  // The device's system log so far.
  std::string log() const {
    std::ifstream in(root_ / "private/var/log/syslog", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Copies a host file or folder to a device path, replacing what is there.
  void copyIntoDevice(const std::filesystem::path& hostPath, std::string_view devicePath) {
    if (devicePath.empty() || devicePath.front() != '/') {
      throw std::invalid_argument("device paths start with /: " + std::string(devicePath));
    }
    std::filesystem::path target = root_ / std::filesystem::path(devicePath.substr(1));
    std::filesystem::create_directories(target.parent_path());
    std::filesystem::remove_all(target);
    std::filesystem::copy(
        hostPath, target,
        std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks);
  }

 private:
  static std::string kgsimPath() {
    const char* dir = std::getenv("KG_BIN_DIR");
    if (!dir || !*dir)
      throw std::runtime_error("KG_BIN_DIR is not set; run the test through ctest");
    std::string path = std::string(dir) + "/kgsim";
    if (::access(path.c_str(), X_OK) != 0) throw std::runtime_error("no kgsim at " + path);
    return path;
  }

  static CommandResult run(const std::vector<std::string>& words,
                           const std::vector<std::string>& env) {
    int out[2], err[2];
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
      throw std::runtime_error("cannot make pipes for kgsim");
    }
    std::vector<char*> argv, envp;
    for (const auto& w : words) argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
      int in = ::open("/dev/null", O_RDONLY);
      ::dup2(in, 0);
      ::dup2(out[1], 1);
      ::dup2(err[1], 2);
      ::execve(argv[0], argv.data(), envp.data());
      ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    CommandResult result;
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    int open = 2;
    while (open > 0) {
      if (::poll(fds, 2, -1) < 0) {
        if (errno == EINTR) continue;
        break;
      }
      for (int i = 0; i < 2; ++i) {
        if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        char buf[65536];
        ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
        if (n > 0) {
          sinks[i]->append(buf, static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
          ::close(fds[i].fd);
          fds[i].fd = -1;
          --open;
        }
      }
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
  }

  std::string program_;
  std::filesystem::path root_;
};

}  // namespace kg::testing

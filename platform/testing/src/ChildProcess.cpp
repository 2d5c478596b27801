#include <KGTesting/ChildProcess.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kg::testing {

using Clock = std::chrono::steady_clock;

ChildProcess::ChildProcess(const std::vector<std::string>& words, int outFd) {
  int pipeFds[2];
  // Close-on-exec: the child keeps only the copy at `outFd`.
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], outFd);
  std::vector<char*> argv;
  for (const auto& w : words) argv.push_back(const_cast<char*>(w.c_str()));
  argv.push_back(nullptr);
  if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = 0;
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  out_ = pipeFds[0];
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0 && running()) ::kill(pid_, SIGTERM);
  if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
  if (out_ >= 0) ::close(out_);
}

bool ChildProcess::readSome(std::chrono::milliseconds bound) {
  pollfd fd{out_, POLLIN, 0};
  if (out_ < 0 || bound.count() <= 0 || ::poll(&fd, 1, static_cast<int>(bound.count())) <= 0) {
    return false;
  }
  char buffer[4096];
  ssize_t n = ::read(out_, buffer, sizeof buffer);
  if (n <= 0) return false;
  output_.append(buffer, static_cast<size_t>(n));
  return true;
}

std::string ChildProcess::firstLine(std::chrono::milliseconds bound) {
  auto deadline = Clock::now() + bound;
  while (output_.find('\n') == std::string::npos &&
         readSome(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()))) {
  }
  return output_.substr(0, output_.find('\n'));
}

bool ChildProcess::wrote(std::string_view text, std::chrono::milliseconds bound) {
  auto deadline = Clock::now() + bound;
  while (output_.find(text) == std::string::npos) {
    if (!readSome(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now())))
      return false;
  }
  return true;
}

bool ChildProcess::running() {
  if (exited_) return false;
  int status = 0;
  if (::waitpid(pid_, &status, WNOHANG) == pid_) exited_ = true;
  return !exited_;
}

}  // namespace kg::testing

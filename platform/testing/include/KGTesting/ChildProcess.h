#pragma once
// A program the test starts and keeps running, its standard output (or
// another descriptor) on a pipe; ended with SIGTERM with the object.
#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace kg::testing {

class ChildProcess {
 public:
  // `words[0]` is looked up on PATH; `outFd` is the child's descriptor that
  // leads into the pipe.
  explicit ChildProcess(const std::vector<std::string>& words, int outFd = 1);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // The first line the child writes, waiting at most `bound`.
  std::string firstLine(std::chrono::milliseconds bound);
  // Whether what the child has written so far holds `text`, waiting at most
  // `bound` for it.
  bool wrote(std::string_view text, std::chrono::milliseconds bound);
  // Everything the child has written so far that was read.
  const std::string& output() const { return output_; }
  bool running();
  pid_t pid() const { return pid_; }

 private:
  // Reads what is there, waiting at most `bound`; false at its end or when
  // the time passed quietly.
  bool readSome(std::chrono::milliseconds bound);

  pid_t pid_ = 0;
  int out_ = -1;
  bool exited_ = false;
  std::string output_;
};

}  // namespace kg::testing

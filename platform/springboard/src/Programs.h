#pragma once
// The programs SpringBoard runs: each ".app" of "/Applications" starts as a
// process of its own under launchd (which reaps it and logs how it ended),
// and SpringBoard moves it between the foreground and the background through
// its control socket. One program at most is frontmost; the device's state
// records it and every running program's pid and life-cycle state.
#include <KGControl/ControlProtocol.h>
#include <KGCore/Outcome.h>

#include <functional>
#include <string>
#include <vector>

namespace kg::springboard {

class Programs {
 public:
  Programs();
  ~Programs();
  Programs(const Programs&) = delete;
  Programs& operator=(const Programs&) = delete;

  // Brings the program to the front, starting it when it is not running;
  // the frontmost one goes to the background first. Refused when it cannot
  // (not installed, failed to start).
  kg::Outcome launch(const std::string& identifier);
  // Refused when no program of that identifier is installed.
  static kg::Outcome installed(const std::string& identifier);
  // The frontmost program goes to the background; false when there is none.
  bool home();
  // Ends a running program (it hears of it first); refused when it is not
  // running.
  kg::Outcome quit(const std::string& identifier);

  std::string frontmost() const { return frontmost_; }
  bool isRunning(const std::string& identifier) const;
  std::vector<std::string> runningIdentifiers() const;

  // One request to a running program, answered within a bound of real time.
  kg::control::Reply send(const std::string& identifier, const std::vector<std::string>& words);

  // Called whenever the frontmost program changes (also to none).
  void setFrontmostChanged(std::function<void()> changed) {
    frontmostChanged_ = std::move(changed);
  }

 private:
  struct Running {
    std::string identifier;
    int pid = 0;
    int pidFd = -1;
    int token = 0;
    std::string state;
  };
  kg::Outcome start(const std::string& identifier);
  void ended(int pid);
  void forget(const std::string& identifier);
  void setFrontmost(const std::string& identifier);
  void setState(const std::string& identifier, const std::string& state);
  void record();
  Running* find(const std::string& identifier);

  std::vector<Running> running_;
  std::string frontmost_;
  std::function<void()> frontmostChanged_;
};

}  // namespace kg::springboard

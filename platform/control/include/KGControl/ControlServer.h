#pragma once
// A control socket served on the main run loop: each connection carries one
// request line and gets one reply. Connections are run-loop sources that are
// read as their bytes arrive, so a client that connects and sends nothing
// costs nothing; while one request is handled no other is taken, also when
// the handler runs the loop inside.
#include <KGControl/Arguments.h>
#include <KGControl/ControlProtocol.h>
#include <KGControl/Verbs.h>
#include <KGCore/Outcome.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kg::control {

// Gets the words after the verb, read by the verb's grammar.
using VerbHandler = std::function<kg::control::Reply(const Arguments& arguments)>;

kg::control::Reply ok(std::string body = "");
kg::control::Reply failure(std::string sentence);
// ok() when it was done, its sentence as the failure otherwise.
kg::control::Reply answer(const kg::Outcome& outcome);

class ControlServer {
 public:
  // `who` names the process in refusals ("SpringBoard does not understand ...").
  explicit ControlServer(std::string who);
  ~ControlServer();
  ControlServer(const ControlServer&) = delete;
  ControlServer& operator=(const ControlServer&) = delete;

  // The verb must be in the table (Verbs.h); a second handler replaces the first.
  void registerVerb(std::string_view verb, VerbHandler handler);
  bool handles(std::string_view verb) const;
  // The handler registered for the verb, or nothing.
  VerbHandler handler(std::string_view verb) const;

  // Listens at a host path and serves on the main run loop.
  kg::Outcome start(const std::filesystem::path& socketPath);
  void stop();

  // Around each request: before its handler runs, with its reply before it
  // is written, and once it was written.
  struct Hooks {
    std::function<void()> received;
    std::function<void(kg::control::Reply&)> answering;
    std::function<void()> answered;
  };
  void setHooks(Hooks hooks) { hooks_ = std::move(hooks); }

  // Words that the verb's grammar refuses are answered with what is wrong.
  kg::control::Reply handle(const Words& words);

  // What the server did since it was last asked: whether it served a verb
  // that may change the screen.
  struct Activity {
    bool changedScreen = false;
  };
  Activity takeActivity() { return std::exchange(activity_, {}); }

 private:
  struct Client {
    int fd = -1;
    int token = 0;
    std::string bytes;
  };
  void acceptAll();
  void readFrom(int fd);
  void serve(Client client, const Words& words);
  void close(int fd);
  void watchAll();
  void unwatchAll();

  std::string who_;
  std::map<std::string, VerbHandler, std::less<>> handlers_;
  Hooks hooks_;
  Activity activity_;
  int listenFd_ = -1;
  int listenToken_ = 0;
  std::map<int, Client> clients_;  // by fd, oldest first by accept order in order_
  std::vector<int> order_;
};

}  // namespace kg::control

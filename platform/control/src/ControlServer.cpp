/*
 * Answers control requests on the main run loop without blocking it while a request arrives.
 * acceptAll takes new connections, readFrom gathers bytes up to the first newline, and serve gets
 * the reply from handle, writes it and closes the connection. clients_ and order_ hold the same
 * descriptors and must change together; a connection leaves both before it is served, and from
 * then on serve owns its descriptor. A token of 0 marks a descriptor that the loop does not watch,
 * which lets watchAll and unwatchAll pause and resume the server around a request.
 */
#include <Foundation/NSLog.h>
#include <Foundation/NSRunLoop.h>
#include <KGControl/ControlServer.h>
#include <KGDeviceFiles/FailedWrites.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <exception>

namespace kg::control {
namespace {

using kg::control::Reply;

constexpr size_t kMaxRequest = 1 << 16;
// Clients that connect and say nothing are dropped, oldest first, beyond this.
constexpr size_t kMaxClients = 32;
// A client that sent its request but does not read the reply holds the loop
// at most this long.
constexpr timeval kReplyTimeout{5, 0};

}  // namespace

Reply ok(std::string body) {
  return {true, "", std::move(body)};
}

Reply failure(std::string sentence) {
  return {false, std::move(sentence), ""};
}

Reply answer(const kg::Outcome& outcome) {
  return outcome ? ok() : failure(outcome.reason());
}

ControlServer::ControlServer(std::string who) : who_(std::move(who)) {}

// The loop's callbacks hold `this`, so they must be gone before the object is.
ControlServer::~ControlServer() {
  stop();
}

void ControlServer::registerVerb(std::string_view verb, VerbHandler handler) {
  // handle dereferences what findVerb returns without a test and relies on this check.
  if (!findVerb(verb)) {
    NSLog("%@: the verb `%@` is not in the verb table", who_, std::string(verb));
    std::abort();
  }
  handlers_[std::string(verb)] = std::move(handler);
}

bool ControlServer::handles(std::string_view verb) const {
  return handlers_.find(verb) != handlers_.end();
}

VerbHandler ControlServer::handler(std::string_view verb) const {
  auto it = handlers_.find(verb);
  return it == handlers_.end() ? VerbHandler() : it->second;
}

kg::Outcome ControlServer::start(const std::filesystem::path& socketPath) {
  stop();
  auto listening = kg::control::listenAt(socketPath);
  if (!listening) return listening.outcome();
  // Made non-blocking next, because acceptAll accepts until accept4 fails; a blocking socket would
  // hold the loop there once the queue is empty.
  listenFd_ = *listening;
  ::fcntl(listenFd_, F_SETFL, ::fcntl(listenFd_, F_GETFL) | O_NONBLOCK);
  watchAll();
  return kg::Outcome::done();
}

// The loop lets go of the descriptors before they are closed, as the system may soon give the same
// numbers to other files.
void ControlServer::stop() {
  unwatchAll();
  for (auto& [fd, client] : clients_) ::close(fd);
  clients_.clear();
  order_.clear();
  if (listenFd_ >= 0) ::close(listenFd_);
  listenFd_ = -1;
}

void ControlServer::watchAll() {
  auto& loop = NSRunLoop::mainRunLoop();
  if (listenFd_ >= 0 && !listenToken_) {
    listenToken_ = loop.addFileDescriptor(listenFd_, [this] { acceptAll(); });
  }
  for (auto& [fd, client] : clients_) {
    if (!client.token) client.token = loop.addFileDescriptor(fd, [this, fd = fd] { readFrom(fd); });
  }
}

// Descriptors and the bytes gathered so far are kept; what arrives meanwhile waits in the kernel
// until watchAll.
void ControlServer::unwatchAll() {
  auto& loop = NSRunLoop::mainRunLoop();
  if (listenToken_) loop.removeFileDescriptor(listenToken_);
  listenToken_ = 0;
  for (auto& [fd, client] : clients_) {
    if (client.token) loop.removeFileDescriptor(client.token);
    client.token = 0;
  }
}

void ControlServer::acceptAll() {
  for (;;) {
    int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) return;
    // Makes room first: with 32 clients waiting the oldest goes, so the count stays at 32.
    if (clients_.size() >= kMaxClients) close(order_.front());
    clients_[fd] = Client{fd, 0, ""};
    order_.push_back(fd);
    clients_[fd].token =
        NSRunLoop::mainRunLoop().addFileDescriptor(fd, [this, fd] { readFrom(fd); });
  }
}

void ControlServer::close(int fd) {
  auto it = clients_.find(fd);
  if (it == clients_.end()) return;
  if (it->second.token) NSRunLoop::mainRunLoop().removeFileDescriptor(it->second.token);
  ::close(fd);
  clients_.erase(it);
  order_.erase(std::remove(order_.begin(), order_.end(), fd), order_.end());
}

void ControlServer::readFrom(int fd) {
  auto it = clients_.find(fd);
  if (it == clients_.end()) return;
  Client& client = it->second;
  char buf[4096];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    if (n <= 0) {
      close(fd);  // gone before its request was whole
      return;
    }
    client.bytes.append(buf, static_cast<size_t>(n));
    if (client.bytes.find('\n') != std::string::npos) break;
    if (client.bytes.size() > kMaxRequest) {
      close(fd);
      return;
    }
  }
  if (client.bytes.find('\n') == std::string::npos) return;
  // Copied because `client` refers into the map entry erased below. With that entry gone, a
  // handler that calls stop() does not close the connection it is answering.
  Client taken = client;
  if (taken.token) NSRunLoop::mainRunLoop().removeFileDescriptor(taken.token);
  clients_.erase(it);
  order_.erase(std::remove(order_.begin(), order_.end(), fd), order_.end());
  auto words = kg::control::decodeRequest(taken.bytes);
  if (words.empty()) {
    ::close(fd);
    return;
  }
  serve(std::move(taken), words);
}

void ControlServer::serve(Client client, const Words& words) {
  // A handler that runs the loop (advance, post, launch) must not take the
  // next request before this one is answered.
  unwatchAll();
  // Set whatever the reply turns out to be, a refusal included.
  if (!leavesScreenAlone(words[0])) activity_.changedScreen = true;
  if (hooks_.received) hooks_.received();
  Reply reply;
  // What the verb did is not done when a file it changed could not be saved.
  kg::FailedWritesWatch writes;
  // An exception that left this function would skip watchAll, and no further request would be
  // taken.
  try {
    reply = handle(words);
    // A failure keeps its own sentence; only a success is replaced by the one about the unsaved
    // file.
    if (auto failed = writes.first(); failed && reply.ok) {
      reply = failure(who_ + " could not save " + failed->path + ": " + failed->reason + ".");
    }
  } catch (const std::exception& e) {
    NSLog("%@: `%@` failed: %@", who_, words[0], e.what());
    reply = failure(who_ + " failed while handling `" + words[0] + "`: " + e.what() + ".");
  }
  if (hooks_.answering) hooks_.answering(reply);
  // Blocking again, so that writeAll can wait for room: on a non-blocking socket a reply larger
  // than the free buffer would be cut off at EAGAIN.
  int flags = ::fcntl(client.fd, F_GETFL);
  ::fcntl(client.fd, F_SETFL, flags & ~O_NONBLOCK);
  ::setsockopt(client.fd, SOL_SOCKET, SO_SNDTIMEO, &kReplyTimeout, sizeof kReplyTimeout);
  kg::control::writeAll(client.fd, kg::control::encodeReply(reply));
  ::close(client.fd);
  if (hooks_.answered) hooks_.answered();
  // If the handler called stop(), nothing is left to watch here and the server stays stopped.
  watchAll();
}

Reply ControlServer::handle(const Words& words) {
  if (words.empty()) return failure(who_ + " got an empty request.");
  auto it = handlers_.find(words[0]);
  if (it == handlers_.end()) {
    return failure(who_ + " does not understand `" + words[0] + "`.");
  }
  auto arguments = parseArguments(*findVerb(words[0]), Words(words.begin() + 1, words.end()));
  if (!arguments) return answer(arguments.outcome());
  return it->second(*arguments);
}

}  // namespace kg::control

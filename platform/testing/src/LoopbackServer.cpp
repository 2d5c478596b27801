#include <KGTesting/LoopbackServer.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace kg::testing {

namespace {

enum class Behaviour { Answer, NeverAnswer, AnswerSlowly, SendBytes, Garbage, CloseMidBody };

struct Route {
  Behaviour behaviour = Behaviour::Answer;
  LoopbackServer::Response response;
  std::chrono::milliseconds perByte{0};
  std::uint64_t count = 0;
  bool declareLength = false;
};

const char* reasonPhrase(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Found";
    case 303:
      return "See Other";
    case 307:
      return "Temporary Redirect";
    case 404:
      return "Not Found";
    case 500:
      return "Internal Server Error";
    default:
      return "Status";
  }
}

std::string head(const LoopbackServer::Response& response, std::optional<std::uint64_t> length) {
  std::string text = "HTTP/1.1 " + std::to_string(response.status) + " " +
                     reasonPhrase(response.status) + "\r\nContent-Type: " + response.contentType +
                     "\r\nConnection: close\r\n";
  if (length) text += "Content-Length: " + std::to_string(*length) + "\r\n";
  if (!response.headers.empty()) text += response.headers + "\r\n";
  return text + "\r\n";
}

}  // namespace

class LoopbackServer::Impl {
 public:
  Impl() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (listener_ < 0 || ::pipe2(stopPipe_, O_CLOEXEC) != 0 ||
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 64) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
      throw std::runtime_error("the loopback server cannot listen");
    }
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
  }

  ~Impl() {
    char byte = 1;
    [[maybe_unused]] auto written = ::write(stopPipe_[1], &byte, 1);
    acceptor_.join();
    std::vector<std::thread> connections;
    {
      std::lock_guard lock(mutex_);
      connections.swap(connections_);
    }
    for (auto& connection : connections) connection.join();
    ::close(listener_);
    ::close(stopPipe_[0]);
    ::close(stopPipe_[1]);
  }

  int port() const { return port_; }

  void setRoute(std::string path, Route route) {
    std::lock_guard lock(mutex_);
    routes_[std::move(path)] = std::move(route);
  }

  int requestCount(std::string_view path) const {
    std::lock_guard lock(mutex_);
    auto it = counts_.find(std::string(path));
    return it == counts_.end() ? 0 : it->second;
  }

  int connectionCount() const {
    std::lock_guard lock(mutex_);
    return accepted_;
  }

  std::string lastRequest() const {
    std::lock_guard lock(mutex_);
    return lastRequest_;
  }

 private:
  // Waits for `events` on `fd`; false when the server stops first.
  bool waitFor(int fd, short events, int timeoutMs = -1) {
    pollfd fds[2] = {{fd, events, 0}, {stopPipe_[0], POLLIN, 0}};
    while (true) {
      int ready = ::poll(fds, 2, timeoutMs);
      if (ready < 0 && errno == EINTR) continue;
      return ready > 0 && fds[1].revents == 0 && fds[0].revents != 0;
    }
  }

  bool stopped() {
    pollfd fd{stopPipe_[0], POLLIN, 0};
    return ::poll(&fd, 1, 0) > 0;
  }

  // Sleeps for `duration` unless the server stops; false when it stopped.
  bool pause(std::chrono::milliseconds duration) {
    pollfd fd{stopPipe_[0], POLLIN, 0};
    return ::poll(&fd, 1, static_cast<int>(duration.count())) == 0;
  }

  bool sendAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
      if (!waitFor(fd, POLLOUT)) return false;
      ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (sent < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (sent <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
  }

  void acceptLoop() {
    while (waitFor(listener_, POLLIN)) {
      int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      std::lock_guard lock(mutex_);
      ++accepted_;
      connections_.emplace_back([this, fd] {
        handle(fd);
        ::close(fd);
      });
    }
  }

  // The request's target, once its head has arrived; nothing when the client
  // hangs up or the server stops first.
  std::optional<std::string> readTarget(int fd) {
    std::string request;
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
      if (!waitFor(fd, POLLIN)) return std::nullopt;
      char buffer[4096];
      ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return std::nullopt;
      request.append(buffer, static_cast<std::size_t>(got));
    }
    {
      std::lock_guard lock(mutex_);
      lastRequest_ = request.substr(0, request.find("\r\n\r\n") + 4);
    }
    auto first = request.find(' ');
    auto second = request.find(' ', first + 1);
    if (first == std::string::npos || second == std::string::npos) return std::string();
    return request.substr(first + 1, second - first - 1);
  }

  std::optional<Route> routeFor(const std::string& target) {
    std::lock_guard lock(mutex_);
    std::string path = target.substr(0, target.find('?'));
    ++counts_[path];
    if (auto it = routes_.find(target); it != routes_.end()) return it->second;
    if (auto it = routes_.find(path); it != routes_.end()) return it->second;
    return std::nullopt;
  }

  void handle(int fd) {
    auto target = readTarget(fd);
    if (!target) return;
    Route route;
    if (auto found = routeFor(*target)) {
      route = std::move(*found);
    } else {
      route.response.status = 404;
      route.response.body = "<html><title>Not Found</title></html>";
    }
    const Response& response = route.response;
    switch (route.behaviour) {
      case Behaviour::Answer:
        sendAll(fd, head(response, response.body.size()) + response.body);
        break;
      case Behaviour::NeverAnswer:
        // Until the client gives up (its hang-up reads as readable) or the server stops.
        while (waitFor(fd, POLLIN)) {
          char buffer[512];
          if (::recv(fd, buffer, sizeof buffer, 0) <= 0) break;
        }
        break;
      case Behaviour::AnswerSlowly:
        if (!sendAll(fd, head(response, response.body.size()))) break;
        for (char c : response.body) {
          if (!pause(route.perByte) || !sendAll(fd, std::string_view(&c, 1))) break;
        }
        break;
      case Behaviour::SendBytes: {
        std::optional<std::uint64_t> length;
        if (route.declareLength) length = route.count;
        if (!sendAll(fd, head(response, length))) break;
        const std::string chunk(65536, 'x');
        for (std::uint64_t left = route.count; left > 0 && !stopped();) {
          std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(left, chunk.size()));
          if (!sendAll(fd, std::string_view(chunk).substr(0, n))) break;
          left -= n;
        }
        break;
      }
      case Behaviour::Garbage: {
        static const char kNotHttp[] = "\x16\x03\x01\xff\xfe GARBAGE\0\x80\x81\r\n\r\n";
        std::string garbage(kNotHttp, sizeof kNotHttp - 1);
        for (int i = 0; i < 64; ++i) garbage += static_cast<char>((i * 37) & 0xff);
        sendAll(fd, garbage);
        break;
      }
      case Behaviour::CloseMidBody:
        sendAll(fd, head(response, response.body.size()) +
                        response.body.substr(0, response.body.size() / 2));
        break;
    }
    ::shutdown(fd, SHUT_WR);
  }

  int listener_ = -1;
  int stopPipe_[2] = {-1, -1};
  int port_ = 0;
  std::thread acceptor_;
  mutable std::mutex mutex_;
  std::vector<std::thread> connections_;
  std::map<std::string, Route, std::less<>> routes_;
  std::map<std::string, int, std::less<>> counts_;
  int accepted_ = 0;
  std::string lastRequest_;
};

LoopbackServer::LoopbackServer() : impl_(std::make_unique<Impl>()) {}
LoopbackServer::~LoopbackServer() = default;

int LoopbackServer::port() const {
  return impl_->port();
}

std::string LoopbackServer::url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port()) + std::string(path);
}

void LoopbackServer::serve(std::string path, Response response) {
  Route route;
  route.response = std::move(response);
  impl_->setRoute(std::move(path), std::move(route));
}

void LoopbackServer::serve(std::string path, std::string body, std::string contentType,
                           int status) {
  Response response;
  response.status = status;
  response.contentType = std::move(contentType);
  response.body = std::move(body);
  serve(std::move(path), std::move(response));
}

void LoopbackServer::redirect(std::string path, std::string location, int status) {
  Response response;
  response.status = status;
  response.headers = "Location: " + location;
  serve(std::move(path), std::move(response));
}

void LoopbackServer::neverAnswer(std::string path) {
  Route route;
  route.behaviour = Behaviour::NeverAnswer;
  impl_->setRoute(std::move(path), std::move(route));
}

void LoopbackServer::answerSlowly(std::string path, std::string body,
                                  std::chrono::milliseconds perByte) {
  Route route;
  route.behaviour = Behaviour::AnswerSlowly;
  route.response.body = std::move(body);
  route.perByte = perByte;
  impl_->setRoute(std::move(path), std::move(route));
}

void LoopbackServer::sendBytes(std::string path, std::uint64_t count, bool declareLength) {
  Route route;
  route.behaviour = Behaviour::SendBytes;
  route.response.contentType = "application/octet-stream";
  route.count = count;
  route.declareLength = declareLength;
  impl_->setRoute(std::move(path), std::move(route));
}

void LoopbackServer::sendGarbage(std::string path) {
  Route route;
  route.behaviour = Behaviour::Garbage;
  impl_->setRoute(std::move(path), std::move(route));
}

void LoopbackServer::closeMidBody(std::string path, std::string body) {
  Route route;
  route.behaviour = Behaviour::CloseMidBody;
  route.response.body = std::move(body);
  impl_->setRoute(std::move(path), std::move(route));
}

int LoopbackServer::requestCount(std::string_view path) const {
  return impl_->requestCount(path);
}

int LoopbackServer::connectionCount() const {
  return impl_->connectionCount();
}

std::string LoopbackServer::lastRequest() const {
  return impl_->lastRequest();
}

int LoopbackServer::closedPort() {
  static const int port = [] {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    return static_cast<int>(ntohs(address.sin_port));  // fd stays open: the port stays ours
  }();
  return port;
}

}  // namespace kg::testing

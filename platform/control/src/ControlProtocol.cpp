/*
 * Carries one request and one reply as text over a Unix socket. A client calls connectTo and then
 * exchange, which sends the encoded words and reads until the peer closes. A server calls listenAt
 * and gets its words through decodeRequest, either by readRequest or from bytes it gathered
 * itself. Nothing is escaped, so encodeRequest turns tabs and newlines inside a word into spaces
 * to keep the framing whole.
 */
#include <KGControl/ControlProtocol.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kg::control {

std::string momentText(double moment) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6f", moment);
  return buf;
}

namespace {

constexpr size_t kMaxRequest = 1 << 16;

// Long host paths do not fit a socket address; the folder is then reached
// through its descriptor under /proc.
class SocketAddress {
 public:
  explicit SocketAddress(const std::filesystem::path& path) {
    std::memset(&addr_, 0, sizeof addr_);
    addr_.sun_family = AF_UNIX;
    std::string p = path.string();
    // A path exactly as long as the field is already too long, since the closing zero needs a
    // byte.
    if (p.size() >= sizeof addr_.sun_path) {
      // The descriptor must stay open while the address is in use, because the /proc path leads
      // through it. Hence only the destructor closes it, and copying, which would close it twice,
      // is ruled out.
      dirFd_ = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      p = "/proc/self/fd/" + std::to_string(dirFd_) + "/" + path.filename().string();
    }
    valid_ = p.size() < sizeof addr_.sun_path;
    std::memcpy(addr_.sun_path, p.c_str(), valid_ ? p.size() + 1 : 0);
  }
  ~SocketAddress() {
    if (dirFd_ >= 0) ::close(dirFd_);
  }
  SocketAddress(const SocketAddress&) = delete;
  SocketAddress& operator=(const SocketAddress&) = delete;
  bool valid() const { return valid_; }
  const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&addr_); }
  socklen_t size() const { return sizeof addr_; }

 private:
  sockaddr_un addr_;
  int dirFd_ = -1;
  bool valid_ = false;
};

}  // namespace

std::string controlSocketPath(const std::string& bundleIdentifier) {
  if (bundleIdentifier == kSpringBoardIdentifier) return kControlSocketPath;
  return "/private/var/run/programs/" + bundleIdentifier + ".sock";
}

std::string encodeRequest(const std::vector<std::string>& words) {
  std::string line;
  for (size_t i = 0; i < words.size(); ++i) {
    if (i) line += '\t';
    for (char c : words[i]) line += (c == '\t' || c == '\n') ? ' ' : c;
  }
  return line + "\n";
}

std::vector<std::string> decodeRequest(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  for (char c : line) {
    if (c == '\n') break;
    if (c == '\t') {
      words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  // Adds the rest after the last tab even when it is empty, so an empty last argument survives. A
  // lone newline gives one empty word; only an empty string gives none.
  if (!line.empty()) words.push_back(word);
  return words;
}

// The status must not contain a newline, or its rest would be read as the body.
std::string encodeReply(const Reply& reply) {
  std::string status = reply.ok ? "OK" : "ERR";
  if (!reply.status.empty()) status += " " + reply.status;
  return status + "\n" + reply.body;
}

Reply decodeReply(const std::string& bytes) {
  Reply r;
  auto nl = bytes.find('\n');
  std::string status = bytes.substr(0, nl);
  r.body = nl == std::string::npos ? "" : bytes.substr(nl + 1);
  // `OK restarting 3` gives ok and the status `restarting 3`; a bare `OK` leaves the status empty.
  r.ok = status.rfind("OK", 0) == 0;
  auto sp = status.find(' ');
  r.status = sp == std::string::npos ? "" : status.substr(sp + 1);
  return r;
}

kg::OutcomeOf<int> listenAt(const std::filesystem::path& socketPath) {
  std::error_code ec;
  std::filesystem::create_directories(socketPath.parent_path(), ec);
  std::filesystem::remove(socketPath, ec);
  // Bound at a name of its own, made owner-only and only then put in place,
  // so that whatever the umask nobody else can reach it for a moment.
  std::filesystem::path bound = socketPath;
  bound += "." + std::to_string(::getpid()) + ".new";
  // A file left under this name would make bind fail with EADDRINUSE.
  std::filesystem::remove(bound, ec);
  SocketAddress addr(bound);
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  bool ok = fd >= 0 && addr.valid() && ::bind(fd, addr.get(), addr.size()) == 0;
  // The rename comes last, so whoever finds the socket at its final path finds it already
  // listening. The binding follows the file to its new name.
  if (ok && (::chmod(bound.c_str(), 0600) != 0 || ::listen(fd, 16) != 0 ||
             ::rename(bound.c_str(), socketPath.c_str()) != 0)) {
    // unlink may overwrite errno, which the refusal below still has to report.
    int failure = errno;
    ::unlink(bound.c_str());
    errno = failure;
    ok = false;
  }
  if (!ok) {
    const int failure = errno;
    if (fd >= 0) ::close(fd);
    return kg::Outcome::refused("cannot listen at " + socketPath.string() + ": " +
                                std::strerror(failure));
  }
  return fd;
}

int connectTo(const std::filesystem::path& socketPath) {
  SocketAddress addr(socketPath);
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (!addr.valid() || ::connect(fd, addr.get(), addr.size()) != 0) {
    // An invalid address was never handed to connect, so errno says nothing about it.
    int failure = addr.valid() ? errno : ENAMETOOLONG;
    ::close(fd);
    errno = failure;
    return -1;
  }
  return fd;
}

bool writeAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // Without MSG_NOSIGNAL a peer that has gone would raise SIGPIPE, which by default ends the
    // process, instead of a plain EPIPE. After a short send the loop goes on with the rest.
    ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

double exchangeTimeoutSeconds() {
  const char* text = std::getenv("KG_SIM_TIMEOUT");
  // Unset, empty, unreadable, zero and negative values all end in the 30 seconds.
  double seconds = text && *text ? std::atof(text) : 0;
  return seconds > 0 ? seconds : 30;
}

std::optional<Reply> exchange(int fd, const std::vector<std::string>& words, double timeoutSeconds,
                              bool* timedOut) {
  if (timedOut) *timedOut = false;
  if (!writeAll(fd, encodeRequest(words))) return std::nullopt;
  ::shutdown(fd, SHUT_WR);
  std::string bytes;
  char buf[65536];
  // One deadline covers the whole reply: each turn waits only for what is left, so a slow trickle
  // of bytes cannot stretch it.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd readable{fd, POLLIN, 0};
    int ready = left.count() > 0 ? ::poll(&readable, 1, static_cast<int>(left.count())) : 0;
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) {
      if (timedOut) *timedOut = true;
      return std::nullopt;
    }
    // poll also returns when the peer hangs up; read then gives 0, the regular end of a reply.
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.append(buf, static_cast<size_t>(n));
  }
  // A connection that breaks after the status line still yields a reply, with the body as far as
  // it came.
  if (bytes.find('\n') == std::string::npos) return std::nullopt;
  return decodeReply(bytes);
}

std::optional<std::vector<std::string>> readRequest(int fd) {
  std::string line;
  char buf[4096];
  // The size is tested before each read, so a line may pass the limit by less than one buffer and
  // still be taken.
  while (line.find('\n') == std::string::npos && line.size() < kMaxRequest) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    line.append(buf, static_cast<size_t>(n));
  }
  if (line.find('\n') == std::string::npos) return std::nullopt;
  return decodeRequest(line);
}

}  // namespace kg::control

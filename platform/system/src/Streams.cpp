#include <CFNetwork/CFSocketStream.h>
#include <KGBSD/socket.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int kConnectTimeoutMs = 15000;

struct Outcome {
  int fd = -1;
  CFStreamError error{};
};

// A blocking connect with a bound, run on the connecting thread.
Outcome connectTo(const std::string& host, std::uint32_t port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  int rc = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
  if (rc != 0) return {-1, {kCFStreamErrorDomainNetDB, rc}};
  int lastError = ECONNREFUSED;
  for (addrinfo* a = found; a; a = a->ai_next) {
    int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
    if (fd < 0) {
      lastError = errno;
      continue;
    }
    if (::connect(fd, a->ai_addr, a->ai_addrlen) != 0 && errno != EINPROGRESS) {
      lastError = errno;
      ::close(fd);
      continue;
    }
    pollfd p{fd, POLLOUT, 0};
    int soError = 0;
    socklen_t len = sizeof soError;
    if (::poll(&p, 1, kConnectTimeoutMs) != 1) {
      soError = ETIMEDOUT;
    } else {
      ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len);
    }
    if (soError != 0) {
      lastError = soError;
      ::close(fd);
      continue;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    ::freeaddrinfo(found);
    return {fd, {}};
  }
  ::freeaddrinfo(found);
  return {-1, {kCFStreamErrorDomainPOSIX, lastError}};
}

// The socket both streams of a pair share; closed when both are done.
struct Connection {
  std::string host;
  std::uint32_t port = 0;
  std::mutex mutex;
  bool started = false;
  bool finished = false;
  Outcome outcome;
  std::vector<std::function<void()>> waiters;  // told of the outcome
  int openStreams = 2;

  ~Connection() {
    if (outcome.fd >= 0) ::close(outcome.fd);
  }
  int fd() {
    std::lock_guard lock(mutex);
    return outcome.fd;
  }
  void streamDone() {
    std::lock_guard lock(mutex);
    if (--openStreams == 0 && outcome.fd >= 0) {
      ::close(outcome.fd);
      outcome.fd = -1;
    }
  }
};

}  // namespace

// What read and write streams share; Self is the stream type, Callback its
// client's function type.
template <class Self, class Callback>
struct StreamCore : std::enable_shared_from_this<Self> {
  std::shared_ptr<Connection> connection;
  CFStreamStatus status = kCFStreamStatusNotOpen;
  CFStreamError error{};
  CFOptionFlags events = 0;
  Callback callback = nullptr;
  void* info = nullptr;
  NSRunLoop* loop = nullptr;
  bool closedOnce = false;

  void emit(CFStreamEventType type) {
    if (callback && (events & type)) callback(this->shared_from_this(), type, info);
  }

  // Connects on a helper thread the first time either stream of the pair
  // opens; each opening stream hears the outcome on its run loop.
  void open() {
    status = kCFStreamStatusOpening;
    auto c = connection;
    std::weak_ptr<Self> weak = this->shared_from_this();
    NSRunLoop* target = loop;
    auto tell = [weak, target] {
      if (!target) return;
      target->performBlock([weak] {
        if (auto s = weak.lock()) s->finishOpening();
      });
    };
    bool finished, start = false;
    {
      std::lock_guard lock(c->mutex);
      finished = c->finished;
      if (!finished) {
        c->waiters.push_back(tell);
        start = !c->started;
        c->started = true;
      }
    }
    if (finished) tell();
    if (!start) return;
    std::thread([c] {
      Outcome outcome = connectTo(c->host, c->port);
      std::vector<std::function<void()>> waiters;
      {
        std::lock_guard lock(c->mutex);
        c->outcome = outcome;
        c->finished = true;
        waiters.swap(c->waiters);
      }
      for (auto& w : waiters) w();
    }).detach();
  }

  // Moves an opening stream on once its connection has an outcome.
  void settle() {
    if (status != kCFStreamStatusOpening) return;
    std::lock_guard lock(connection->mutex);
    if (!connection->finished) return;
    if (connection->outcome.fd >= 0) {
      status = kCFStreamStatusOpen;
    } else {
      status = kCFStreamStatusError;
      error = connection->outcome.error;
    }
  }

  void finishOpening() {
    if (status != kCFStreamStatusOpening) return;
    settle();
    if (status == kCFStreamStatusError) {
      emit(kCFStreamEventErrorOccurred);
    } else if (status == kCFStreamStatusOpen) {
      emit(kCFStreamEventOpenCompleted);
      static_cast<Self*>(this)->opened();
    }
  }

  void close() {
    if (closedOnce) return;
    closedOnce = true;
    status = kCFStreamStatusClosed;
    static_cast<Self*>(this)->unwatch();
    connection->streamDone();
  }

  ~StreamCore() {
    if (!closedOnce) connection->streamDone();
  }
};

struct __CFReadStream : StreamCore<__CFReadStream, CFReadStreamClientCallBack> {
  int source = 0;

  void opened() { watch(); }
  void watch() {
    if (source || !loop || status != kCFStreamStatusOpen) return;
    int fd = connection->fd();
    if (fd < 0) return;
    std::weak_ptr<__CFReadStream> weak = shared_from_this();
    source = loop->addFileDescriptor(fd, [weak] {
      if (auto s = weak.lock()) s->readable();
    });
  }
  void unwatch() {
    if (source && loop) loop->removeFileDescriptor(source);
    source = 0;
  }
  // One event per arrival: the source waits for the client's next read.
  void readable() {
    unwatch();
    char byte;
    ssize_t n = ::recv(connection->fd(), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    if (n > 0) {
      emit(kCFStreamEventHasBytesAvailable);
    } else if (n == 0) {
      status = kCFStreamStatusAtEnd;
      emit(kCFStreamEventEndEncountered);
    } else if (errno != EAGAIN) {
      status = kCFStreamStatusError;
      error = {kCFStreamErrorDomainPOSIX, errno};
      emit(kCFStreamEventErrorOccurred);
    } else {
      watch();
    }
  }
};

struct __CFWriteStream : StreamCore<__CFWriteStream, CFWriteStreamClientCallBack> {
  void opened() { emit(kCFStreamEventCanAcceptBytes); }
  void unwatch() {}
};

namespace {

void makePair(const std::string& host, std::uint32_t port, CFReadStreamRef* readStream,
              CFWriteStreamRef* writeStream) {
  auto connection = std::make_shared<Connection>();
  connection->host = host;
  connection->port = port;
  auto read = std::make_shared<__CFReadStream>();
  auto write = std::make_shared<__CFWriteStream>();
  read->connection = write->connection = connection;
  // A stream the caller does not take is closed at once.
  if (readStream) {
    *readStream = read;
  } else {
    read->close();
  }
  if (writeStream) {
    *writeStream = write;
  } else {
    write->close();
  }
}

template <class Stream, class Callback>
bool setClient(const std::shared_ptr<Stream>& stream, CFOptionFlags events, Callback callback,
               CFStreamClientContext* context) {
  if (!stream) return false;
  stream->callback = events ? callback : nullptr;
  stream->events = callback ? events : 0;
  stream->info = stream->callback && context ? context->info : nullptr;
  return true;
}

}  // namespace

void CFStreamCreatePairWithSocketToHost(CFAllocatorRef, CFStringRef host, std::uint32_t port,
                                        CFReadStreamRef* readStream,
                                        CFWriteStreamRef* writeStream) {
  if (readStream) *readStream = nullptr;
  if (writeStream) *writeStream = nullptr;
  if (!host || !*host) return;
  makePair(host, port, readStream, writeStream);
}

void CFStreamCreatePairWithPeerSocketSignature(CFAllocatorRef, const CFSocketSignature* signature,
                                               CFReadStreamRef* readStream,
                                               CFWriteStreamRef* writeStream) {
  if (readStream) *readStream = nullptr;
  if (writeStream) *writeStream = nullptr;
  if (!signature || signature->protocolFamily != PF_INET || signature->socketType != SOCK_STREAM ||
      (signature->protocol != 0 && signature->protocol != IPPROTO_TCP) || !signature->address) {
    return;
  }
  const plist::Data* bytes = signature->address->asData();
  if (!bytes || bytes->size() < sizeof(kg::bsd::sockaddr_in)) return;
  kg::bsd::sockaddr_in in;
  std::memcpy(&in, bytes->data(), sizeof in);
  if (in.sin_family != AF_INET) return;
  char dotted[INET_ADDRSTRLEN];
  ::inet_ntop(AF_INET, &in.sin_addr, dotted, sizeof dotted);
  makePair(dotted, ntohs(in.sin_port), readStream, writeStream);
}

bool CFReadStreamSetProperty(CFReadStreamRef stream, CFStringRef name, CFTypeRef) {
  return stream && name && std::strcmp(name, kCFStreamPropertyShouldCloseNativeSocket) == 0;
}
bool CFWriteStreamSetProperty(CFWriteStreamRef stream, CFStringRef name, CFTypeRef) {
  return stream && name && std::strcmp(name, kCFStreamPropertyShouldCloseNativeSocket) == 0;
}

bool CFReadStreamSetClient(CFReadStreamRef stream, CFOptionFlags events,
                           CFReadStreamClientCallBack callback, CFStreamClientContext* context) {
  return setClient(stream, events, callback, context);
}
bool CFWriteStreamSetClient(CFWriteStreamRef stream, CFOptionFlags events,
                            CFWriteStreamClientCallBack callback, CFStreamClientContext* context) {
  return setClient(stream, events, callback, context);
}

void CFReadStreamScheduleWithRunLoop(CFReadStreamRef stream, CFRunLoopRef runLoop, CFStringRef) {
  if (!stream || !runLoop) return;
  stream->unwatch();
  stream->loop = runLoop;
  stream->watch();
}
void CFWriteStreamScheduleWithRunLoop(CFWriteStreamRef stream, CFRunLoopRef runLoop, CFStringRef) {
  if (stream && runLoop) stream->loop = runLoop;
}
void CFReadStreamUnscheduleFromRunLoop(CFReadStreamRef stream, CFRunLoopRef runLoop, CFStringRef) {
  if (!stream || stream->loop != runLoop) return;
  stream->unwatch();
  stream->loop = nullptr;
}
void CFWriteStreamUnscheduleFromRunLoop(CFWriteStreamRef stream, CFRunLoopRef runLoop,
                                        CFStringRef) {
  if (stream && stream->loop == runLoop) stream->loop = nullptr;
}

bool CFReadStreamOpen(CFReadStreamRef stream) {
  if (!stream || stream->status != kCFStreamStatusNotOpen) return false;
  stream->open();
  return true;
}
bool CFWriteStreamOpen(CFWriteStreamRef stream) {
  if (!stream || stream->status != kCFStreamStatusNotOpen) return false;
  stream->open();
  return true;
}
void CFReadStreamClose(CFReadStreamRef stream) {
  if (stream) stream->close();
}
void CFWriteStreamClose(CFWriteStreamRef stream) {
  if (stream) stream->close();
}

CFStreamStatus CFReadStreamGetStatus(CFReadStreamRef stream) {
  if (!stream) return kCFStreamStatusError;
  stream->settle();
  return stream->status;
}
CFStreamStatus CFWriteStreamGetStatus(CFWriteStreamRef stream) {
  if (!stream) return kCFStreamStatusError;
  stream->settle();
  return stream->status;
}
CFStreamError CFReadStreamGetError(CFReadStreamRef stream) {
  return stream ? stream->error : CFStreamError{};
}
CFStreamError CFWriteStreamGetError(CFWriteStreamRef stream) {
  return stream ? stream->error : CFStreamError{};
}

CFIndex CFReadStreamRead(CFReadStreamRef stream, std::uint8_t* buffer, CFIndex length) {
  if (!stream || !buffer || length < 0) return -1;
  stream->settle();
  if (stream->status == kCFStreamStatusAtEnd) return 0;
  if (stream->status != kCFStreamStatusOpen) return -1;
  ssize_t n = ::recv(stream->connection->fd(), buffer, static_cast<size_t>(length), 0);
  if (n < 0) {
    stream->status = kCFStreamStatusError;
    stream->error = {kCFStreamErrorDomainPOSIX, errno};
    return -1;
  }
  if (n == 0) stream->status = kCFStreamStatusAtEnd;
  stream->watch();
  return n;
}

CFIndex CFWriteStreamWrite(CFWriteStreamRef stream, const std::uint8_t* buffer, CFIndex length) {
  if (!stream || !buffer || length < 0) return -1;
  stream->settle();
  if (stream->status != kCFStreamStatusOpen) return -1;
  ssize_t n = ::send(stream->connection->fd(), buffer, static_cast<size_t>(length), MSG_NOSIGNAL);
  if (n < 0) {
    stream->status = kCFStreamStatusError;
    stream->error = {kCFStreamErrorDomainPOSIX, errno};
    return -1;
  }
  return n;
}

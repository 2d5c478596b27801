#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests: web pages, property lists
// and images served to the device's fetches, and servers that misbehave.
//
//   kg::testing::LoopbackServer server;              // listening on an ephemeral port
//   server.serve("/theme.plist", plistText, "application/x-plist");
//   server.serve("/gone", "<title>Gone</title>", "text/html", 404);
//   server.redirect("/old", "/page");                // 302 to a path or a full address
//   server.neverAnswer("/hang");                     // reads the request, then waits
//   server.answerSlowly("/slow", body, 100ms);       // one byte per interval
//   server.sendBytes("/huge", 100 << 20);            // a body of N bytes, no length given
//   server.sendGarbage("/junk");                     // bytes that are not HTTP
//   server.closeMidBody("/cut", body);               // announces it all, sends half, closes
//   fetch(server.url("/theme.plist"));               // "http://127.0.0.1:PORT/theme.plist"
//   server.requestCount("/page");                    // how many requests reached a path
//   server.connectionCount();                        // connections taken, with a request or not
//   server.lastRequest();                            // the head of the last request that arrived
//   LoopbackServer::closedPort();                    // a port where nothing listens
//
// Routes match the request's path with its query first, then without it; an
// unknown path is answered 404. Each connection gets one answer and is
// closed. Routes may be changed while the server runs. The destructor ends
// every connection, waiting ones included, and returns once all are closed;
// a client that hangs up early is no error.
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace kg::testing {

class LoopbackServer {
 public:
  struct Response {
    int status = 200;
    std::string contentType = "text/html; charset=utf-8";
    std::string body;
    // Extra header lines ("Location: /x"), without line ends.
    std::string headers;
  };

  LoopbackServer();
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int port() const;
  // "http://127.0.0.1:PORT" followed by `path`.
  std::string url(std::string_view path) const;

  void serve(std::string path, Response response);
  void serve(std::string path, std::string body,
             std::string contentType = "text/html; charset=utf-8", int status = 200);
  // `location` is a path of this server or a whole address.
  void redirect(std::string path, std::string location, int status = 302);
  void neverAnswer(std::string path);
  void answerSlowly(std::string path, std::string body, std::chrono::milliseconds perByte);
  // `declareLength` sends a Content-Length of `count`; else the end of the
  // body is the end of the connection.
  void sendBytes(std::string path, std::uint64_t count, bool declareLength = false);
  void sendGarbage(std::string path);
  void closeMidBody(std::string path, std::string body);

  int requestCount(std::string_view path) const;
  int connectionCount() const;
  // Up to and with the blank line that ends it.
  std::string lastRequest() const;

  // A port on 127.0.0.1 that refuses connections (bound, never listened on,
  // for the life of the process).
  static int closedPort();

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kg::testing

#pragma once
// The small piece of HTTP that reading a web service's text needs: where a
// URL points, and the body of a whole HTTP/1.0 answer.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kg::devinfo {

struct HostAndPort {
  std::string host;
  std::uint16_t port = 80;
  bool operator==(const HostAndPort&) const = default;
};

struct HTTPLocation {
  HostAndPort server;
  std::string path = "/";
  bool operator==(const HTTPLocation&) const = default;
};

// "name", "name:port" or "1.2.3.4:port"; nothing for an empty host or a port
// that is not 1-65535.
std::optional<HostAndPort> parseHostAndPort(std::string_view text, std::uint16_t defaultPort);
// Only "http://host[:port][/path]" URLs.
std::optional<HTTPLocation> parseHTTPURL(std::string_view url);

// The request for a location: one GET, closed by the server after its answer.
std::string httpRequest(const HTTPLocation& location);

struct HTTPAnswer {
  std::optional<std::string> body;  // present only for status 200 and ASCII text
  std::string errorDescription;     // why there is no body
};
// A complete answer as received up to the server's close.
HTTPAnswer parseHTTPAnswer(std::string_view response, std::string_view url);

}  // namespace kg::devinfo

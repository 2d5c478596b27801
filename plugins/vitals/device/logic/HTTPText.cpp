#include "HTTPText.h"

#include <Foundation/NSLog.h>

#include <algorithm>
#include <charconv>

namespace kg::devinfo {

std::optional<HostAndPort> parseHostAndPort(std::string_view text, std::uint16_t defaultPort) {
  HostAndPort result{std::string(text), defaultPort};
  if (auto colon = text.rfind(':'); colon != std::string_view::npos) {
    const auto digits = text.substr(colon + 1);
    unsigned port = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
        port == 0 || port > 65535) {
      return {};
    }
    result = {std::string(text.substr(0, colon)), static_cast<std::uint16_t>(port)};
  }
  if (result.host.empty()) return {};
  return result;
}

std::optional<HTTPLocation> parseHTTPURL(std::string_view url) {
  constexpr std::string_view kScheme = "http://";
  if (!url.starts_with(kScheme)) return {};
  url.remove_prefix(kScheme.size());
  const auto slash = url.find('/');
  auto server = parseHostAndPort(url.substr(0, slash), 80);
  if (!server) return {};
  HTTPLocation location{*server};
  if (slash != std::string_view::npos) location.path = url.substr(slash);
  return location;
}

std::string httpRequest(const HTTPLocation& location) {
  std::string host = location.server.host;
  if (location.server.port != 80) host += NSStringWithFormat(":%d", location.server.port);
  return NSStringWithFormat("GET %@ HTTP/1.0\r\nHost: %@\r\nConnection: close\r\n\r\n",
                            location.path, host);
}

HTTPAnswer parseHTTPAnswer(std::string_view response, std::string_view url) {
  const auto headerEnd = response.find("\r\n\r\n");
  int status = 0;
  if (response.starts_with("HTTP/") && headerEnd != std::string_view::npos) {
    const auto space = response.find(' ');
    if (space < headerEnd) {
      std::from_chars(response.data() + space + 1, response.data() + headerEnd, status);
    }
  }
  if (status == 0) {
    return {{}, NSStringWithFormat("The server of %@ gave no HTTP answer.", url)};
  }
  if (status != 200) {
    return {{}, NSStringWithFormat("The server of %@ answered with status %d.", url, status)};
  }
  const auto body = response.substr(headerEnd + 4);
  if (std::any_of(body.begin(), body.end(), [](char c) { return c & 0x80; })) {
    return {{}, NSStringWithFormat("The answer of %@ is not ASCII text.", url)};
  }
  return {std::string(body), {}};
}

}  // namespace kg::devinfo

#pragma once
// Addresses, parsed by the generic syntax of RFC 3986: "scheme:" then either
// "//authority" with a path, or an opaque rest ("mailto:a@b?subject=x").
// A text with characters that an address cannot hold unescaped (spaces,
// quotes, angle brackets, bytes outside ASCII, a "%" not followed by two hex
// digits) or with a malformed authority is no address.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class NSURL {
 public:
  // Nothing for an empty or unparsable text.
  static std::shared_ptr<NSURL> URLWithString(std::string_view text);

  const std::string& absoluteString() const { return text_; }
  // As written (callers compare schemes ignoring case); empty for a relative address.
  const std::string& scheme() const { return scheme_; }
  // Everything after "scheme:" (the whole text when there is no scheme).
  const std::string& resourceSpecifier() const { return resourceSpecifier_; }
  // The authority's host without IPv6 brackets; empty without an authority.
  const std::string& host() const { return host_; }
  std::optional<int> port() const { return port_; }
  const std::string& user() const { return user_; }
  // Percent escapes decoded; empty for an opaque address.
  std::string path() const;
  // Without the "?" and as written; nothing when there is no "?".
  const std::optional<std::string>& query() const { return query_; }
  const std::optional<std::string>& fragment() const { return fragment_; }
  // The scheme is "http" or "https" (any case).
  bool isWebAddress() const;

 private:
  std::string text_;
  std::string scheme_;
  std::string resourceSpecifier_;
  std::string user_;
  std::string host_;
  std::optional<int> port_;
  std::string rawPath_;
  std::optional<std::string> query_;
  std::optional<std::string> fragment_;
};

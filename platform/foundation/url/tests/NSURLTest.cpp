// Addresses: what parses and into which parts, what does not, and the
// percent escapes callers build "mailto:" addresses with.
#include <Foundation/NSString.h>
#include <Foundation/NSURL.h>
#include <Foundation/NSURLRequest.h>
#include <gtest/gtest.h>

namespace {

// One address and the parts expected of it. A null query means there is no "?", which differs from
// an empty query.
struct Parsed {
  const char* text;
  const char* scheme;
  const char* host;
  int port;  // -1: none
  const char* path;
  const char* query;  // nullptr: none
  const char* resourceSpecifier;
};

TEST(NSURL, PartsOfAddresses) {
  // The path is expected decoded, "/a/b c", while the resource specifier keeps "%20" and runs on
  // through query and fragment. A missing path stays empty and is not turned into "/", and a
  // mailto address has no path or host.
  const Parsed cases[] = {
      {"http://127.0.0.1:8080/a/b%20c?x=1&y=2#top", "http", "127.0.0.1", 8080, "/a/b c", "x=1&y=2",
       "//127.0.0.1:8080/a/b%20c?x=1&y=2#top"},
      {"HTTPS://Example.com", "HTTPS", "Example.com", -1, "", nullptr, "//Example.com"},
      {"https://user:pw@host.example/p", "https", "host.example", -1, "/p", nullptr,
       "//user:pw@host.example/p"},
      {"http://[::1]:80/", "http", "::1", 80, "/", nullptr, "//[::1]:80/"},
      {"mailto:a@b.example?subject=Hi%20there&body=x", "mailto", "", -1, "",
       "subject=Hi%20there&body=x", "a@b.example?subject=Hi%20there&body=x"},
      {"file:///etc/passwd", "file", "", -1, "/etc/passwd", nullptr, "///etc/passwd"},
      {"relative/page.html", "", "", -1, "relative/page.html", nullptr, "relative/page.html"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto url = NSURL::URLWithString(c.text);
    ASSERT_NE(url, nullptr);
    EXPECT_EQ(url->absoluteString(), c.text);
    EXPECT_EQ(url->scheme(), c.scheme);
    EXPECT_EQ(url->host(), c.host);
    EXPECT_EQ(url->port().value_or(-1), c.port);
    EXPECT_EQ(url->path(), c.path);
    // Presence is compared first, so the optional is dereferenced only where a query is expected.
    EXPECT_EQ(url->query().has_value(), c.query != nullptr);
    if (c.query) {
      EXPECT_EQ(*url->query(), c.query);
    }
    EXPECT_EQ(url->resourceSpecifier(), c.resourceSpecifier);
  }
  EXPECT_TRUE(NSURL::URLWithString("HTTPS://x")->isWebAddress());
  EXPECT_FALSE(NSURL::URLWithString("mailto:a@b")->isWebAddress());
}

// The texts break different rules: characters outside the allowed set, incomplete escapes, a port
// out of range or with a letter in it, an unclosed bracket, a second fragment, and brackets inside
// a host name.
TEST(NSURL, TextsThatAreNoAddress) {
  for (const char* text :
       {"", "http://exa mple.com/", "http://host/<script>", "http://host/%zz", "http://host/%4",
        "http://host:99999/", "http://host:8o/", "http://[::1/", "http://a#b#c", "caf\xc3\xa9://x",
        "http://host/\"q\"", "http://ho[st]/", "tab\there"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(NSURL::URLWithString(text), nullptr);
  }
}

TEST(NSURLRequest, KeepsItsAddressPolicyAndTimeOut) {
  auto url = NSURL::URLWithString("http://127.0.0.1/");
  auto plain = NSURLRequest::requestWithURL(url);
  // Compares the pointers: the request holds the same address object, not a copy.
  EXPECT_EQ(plain->URL(), url);
  EXPECT_EQ(plain->timeoutInterval(), 60);
  auto fresh = NSURLRequest::requestWithURL(url, NSURLRequestReloadIgnoringLocalCacheData, 2.5);
  EXPECT_EQ(fresh->cachePolicy(), NSURLRequestReloadIgnoringLocalCacheData);
  EXPECT_EQ(fresh->timeoutInterval(), 2.5);
}

// Escaping and unescaping must give back the same bytes, including the "%" of the text itself.
TEST(NSString, PercentEscapesRoundTrip) {
  std::string subject = "Frost Theme: 100% \"new\" caf\xc3\xa9 & more";
  std::string escaped = NSString::stringByAddingPercentEscapes(subject);
  // ":" and "&" stay because the one-argument form keeps them; a caller who wants them escaped
  // passes a list of its own.
  EXPECT_EQ(escaped, "Frost%20Theme:%20100%25%20%22new%22%20caf%C3%A9%20&%20more");
  EXPECT_NE(NSURL::URLWithString("mailto:a@b.example?subject=" + escaped), nullptr);
  EXPECT_EQ(NSString::stringByReplacingPercentEscapes(escaped), subject);
  // A "%" with no digits after it fails the whole text instead of being kept as it is.
  EXPECT_EQ(NSString::stringByReplacingPercentEscapes("100%"), std::nullopt);
  EXPECT_EQ(NSString::stringByReplacingPercentEscapes("%ff%fe"), std::nullopt);  // not UTF-8
}

}  // namespace

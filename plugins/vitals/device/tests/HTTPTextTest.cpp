#include <HTTPText.h>
#include <gtest/gtest.h>

using namespace kg::devinfo;

TEST(HTTPText, HostsAndURLs) {
  EXPECT_EQ(parseHostAndPort("example.com", 80), (HostAndPort{"example.com", 80}));
  EXPECT_EQ(parseHostAndPort("127.0.0.1:8080", 80), (HostAndPort{"127.0.0.1", 8080}));
  for (const char* bad : {"", ":80", "host:", "host:0", "host:65536", "host:8x"}) {
    EXPECT_FALSE(parseHostAndPort(bad, 80)) << bad;
  }
  EXPECT_EQ(parseHTTPURL("http://127.0.0.1:5000/ip?plain"),
            (HTTPLocation{{"127.0.0.1", 5000}, "/ip?plain"}));
  EXPECT_EQ(parseHTTPURL("http://checkip.example"), (HTTPLocation{{"checkip.example", 80}, "/"}));
  EXPECT_FALSE(parseHTTPURL("https://checkip.example/"));
  EXPECT_FALSE(parseHTTPURL("http:///path"));
  EXPECT_EQ(httpRequest({{"127.0.0.1", 5000}, "/ip"}),
            "GET /ip HTTP/1.0\r\nHost: 127.0.0.1:5000\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(httpRequest({{"a.example", 80}, "/"}),
            "GET / HTTP/1.0\r\nHost: a.example\r\nConnection: close\r\n\r\n");
}

TEST(HTTPText, AnswerBodiesAndFailures) {
  const std::string url = "http://a.example/";
  auto ok =
      parseHTTPAnswer("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n203.0.113.7\n", url);
  EXPECT_EQ(ok.body, "203.0.113.7\n");

  const struct {
    const char* response;
    const char* error;
  } failures[] = {
      {"HTTP/1.0 404 Not Found\r\n\r\nnope",
       "The server of http://a.example/ answered with status 404."},
      {"", "The server of http://a.example/ gave no HTTP answer."},
      {"HTTP/1.0 200 OK\r\nX: y", "The server of http://a.example/ gave no HTTP answer."},
      {"HTTP/1.0 200 OK\r\n\r\n\xc3\xa9", "The answer of http://a.example/ is not ASCII text."},
  };
  for (const auto& f : failures) {
    auto answer = parseHTTPAnswer(f.response, url);
    EXPECT_FALSE(answer.body) << f.response;
    EXPECT_EQ(answer.errorDescription, f.error);
  }
}

// Fetching from a server on loopback: what arrives, and how each kind of
// failure is answered — nothing and an error, never a hang or a crash.
#include <Foundation/NSData.h>
#include <Foundation/NSDictionary.h>
#include <Foundation/NSString.h>
#include <Foundation/NSURLConnection.h>
#include <KGTesting/LoopbackServer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using kg::testing::LoopbackServer;
using Clock = std::chrono::steady_clock;

// Makes a full address on the test server from a path.
std::shared_ptr<NSURL> at(const LoopbackServer& server, std::string_view path) {
  return NSURL::URLWithString(server.url(path));
}

std::string text(const plist::Data& data) {
  return std::string(data.begin(), data.end());
}

// The dictionary reader has to recognise the XML and the binary form from the bytes, and the
// string reader has to follow the encoding it is given.
TEST(Fetch, PropertyListsInBothFormsAndText) {
  LoopbackServer server;
  plist::Dictionary featured{{"Theme", "Frost"}, {"Preview", server.url("/frost.png")}};
  auto xml = plist::serialize(featured, plist::Format::XML);
  auto binary = plist::serialize(featured, plist::Format::Binary);
  server.serve("/featured.plist", std::string(xml.begin(), xml.end()), "application/xml");
  server.serve("/featured.bplist", std::string(binary.begin(), binary.end()),
               "application/octet-stream");
  // A valid list whose root is an array, to reach the check for a dictionary.
  server.serve("/list.plist", "<plist><array/></plist>");
  // 0xE9 alone is an accented e in Latin-1 but an unfinished sequence in UTF-8, so the same bytes
  // succeed below in one encoding and fail in the other.
  server.serve("/latin1", "caf\xe9", "text/plain; charset=iso-8859-1");

  EXPECT_EQ(NSDictionary::dictionaryWithContentsOfURL(at(server, "/featured.plist")), featured);
  EXPECT_EQ(NSDictionary::dictionaryWithContentsOfURL(at(server, "/featured.bplist")), featured);
  EXPECT_EQ(NSDictionary::dictionaryWithContentsOfURL(at(server, "/list.plist")), std::nullopt);
  EXPECT_EQ(NSDictionary::dictionaryWithContentsOfURL(nullptr), std::nullopt);

  NSError error;
  EXPECT_EQ(
      NSString::stringWithContentsOfURL(at(server, "/latin1"), NSISOLatin1StringEncoding, &error),
      "caf\xc3\xa9");
  EXPECT_EQ(NSString::stringWithContentsOfURL(at(server, "/latin1"), NSUTF8StringEncoding, &error),
            std::nullopt);
  EXPECT_EQ(error.domain, NSCocoaErrorDomain);
  EXPECT_EQ(error.code, NSFileReadInapplicableStringEncodingError);
}

TEST(Fetch, RedirectsAreFollowedWithinTheirBound) {
  LoopbackServer server;
  server.serve("/page", "<title>Here</title>");
  // The chain uses a path first and a full address second, so both forms of redirect are followed.
  server.redirect("/old", "/older");
  server.redirect("/older", server.url("/page"), 301);
  server.redirect("/loop", "/loop");
  server.redirect("/to-file", "file:///etc/passwd");

  NSURLResponse response;
  NSError error;
  auto request = NSURLRequest::requestWithURL(at(server, "/old"));
  auto body = NSURLConnection::sendSynchronousRequest(*request, &response, &error);
  ASSERT_TRUE(body);
  EXPECT_EQ(text(*body), "<title>Here</title>");
  EXPECT_EQ(response.statusCode, 200);
  // The response describes the end of the chain, not the "/old" that was asked for.
  EXPECT_EQ(response.URL->absoluteString(), server.url("/page"));
  EXPECT_EQ(response.MIMEType, "text/html");
  EXPECT_EQ(response.textEncodingName, "utf-8");

  EXPECT_FALSE(NSData::dataWithContentsOfURL(at(server, "/loop"), &error));
  EXPECT_EQ(error.code, NSURLErrorHTTPTooManyRedirects);
  // The first request is not a redirect, hence one more than the bound.
  EXPECT_EQ(server.requestCount("/loop"), NSURLConnection::kMaxRedirects + 1);
  // The first address is a web address and passes our own check; it is curl's list of redirect
  // protocols that stops this one. The 3xx status then selects the code for an unsupported
  // address.
  EXPECT_FALSE(NSData::dataWithContentsOfURL(at(server, "/to-file"), &error));
  EXPECT_EQ(error.code, NSURLErrorUnsupportedURL);
}

// Each hostile answer gives nothing with the phone's code, and a sentence
// that names the address.
TEST(Fetch, HostileServersGiveNothing) {
  LoopbackServer server;
  // 100u << 20 is 100 MiB, well above the 16 MiB limit. The two variants aim at the two size
  // checks: the count in appendBody and curl's own check of an announced length.
  server.sendBytes("/huge", 100u << 20);
  server.sendBytes("/huge-declared", 100u << 20, true);
  // Exactly the limit, which must still arrive whole.
  server.sendBytes("/just-fits", NSURLConnection::kMaxBodyBytes);
  server.sendGarbage("/garbage");
  server.closeMidBody("/cut", std::string(100000, 'c'));
  server.serve("/missing", "<title>Not here</title>", "text/html", 404);
  std::string closed = "http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort()) + "/";
  struct Case {
    std::string address;
    int code;
  };
  // The file, ftp and hostless addresses are refused before a connection is made; the others fail
  // during or after the exchange.
  const Case cases[] = {
      {server.url("/huge"), NSURLErrorDataLengthExceedsMaximum},
      {server.url("/huge-declared"), NSURLErrorDataLengthExceedsMaximum},
      {server.url("/garbage"), NSURLErrorCannotParseResponse},
      {server.url("/cut"), NSURLErrorNetworkConnectionLost},
      {server.url("/missing"), NSURLErrorFileDoesNotExist},
      {closed, NSURLErrorCannotConnectToHost},
      {"file:///etc/passwd", NSURLErrorUnsupportedURL},
      {"ftp://127.0.0.1/", NSURLErrorUnsupportedURL},
      {"http:///nohost", NSURLErrorBadURL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    NSError error;
    auto url = NSURL::URLWithString(c.address);
    // These addresses must parse, or the error would come from the null check and not from the
    // fetch.
    ASSERT_NE(url, nullptr);
    EXPECT_EQ(NSData::dataWithContentsOfURL(url, &error), std::nullopt);
    EXPECT_EQ(error.domain, NSURLErrorDomain);
    EXPECT_EQ(error.code, c.code) << error.localizedDescription;
    EXPECT_NE(error.localizedDescription.find(c.address), std::string::npos);
    // Fetches again through the reader that has no error parameter, which must come back empty as
    // well.
    EXPECT_EQ(NSDictionary::dictionaryWithContentsOfURL(url), std::nullopt);
  }
  auto fits = NSData::dataWithContentsOfURL(at(server, "/just-fits"));
  ASSERT_TRUE(fits);
  EXPECT_EQ(fits->size(), NSURLConnection::kMaxBodyBytes);
}

// Covers a server that says nothing and one that answers slowly. The second shows that the
// time-out limits the whole transfer, not just the silence between bytes.
TEST(Fetch, ARequestWithoutAnswerEndsAtItsOwnTimeOut) {
  LoopbackServer server;
  server.neverAnswer("/hang");
  server.answerSlowly("/drip", std::string(100, 'd'), std::chrono::milliseconds(50));
  for (const char* path : {"/hang", "/drip"}) {
    SCOPED_TRACE(path);
    auto request =
        NSURLRequest::requestWithURL(at(server, path), NSURLRequestUseProtocolCachePolicy, 0.4);
    NSError error;
    auto started = Clock::now();
    EXPECT_FALSE(NSURLConnection::sendSynchronousRequest(*request, nullptr, &error));
    auto took = Clock::now() - started;
    EXPECT_EQ(error.code, NSURLErrorTimedOut);
    // A little under the 400 ms asked for, to leave room for timer rounding; an immediate failure
    // would still be caught.
    EXPECT_GE(took, std::chrono::milliseconds(350));
    EXPECT_LT(took, std::chrono::seconds(10));  // its own 0.4 s, far from the default 30 s
  }
}

// The fetch runs on a second thread while this one requests the stop.
TEST(Fetch, AStopFromAnotherThreadCancelsAtOnce) {
  LoopbackServer server;
  server.neverAnswer("/hang");
  auto request = NSURLRequest::requestWithURL(at(server, "/hang"));
  std::stop_source stop;
  NSError error;
  std::thread fetcher([&] {
    NSURLConnection::sendSynchronousRequest(*request, nullptr, &error, stop.get_token());
  });
  // Waits until the server has seen the request, so that the stop meets a transfer in progress.
  // The bound keeps a broken fetch from holding the test here forever.
  auto bound = Clock::now() + std::chrono::seconds(30);
  while (server.requestCount("/hang") == 0 && Clock::now() < bound) std::this_thread::yield();
  EXPECT_EQ(server.requestCount("/hang"), 1);
  auto stopped = Clock::now();
  stop.request_stop();
  // The fetching thread writes error, so it is read only after the join.
  fetcher.join();
  EXPECT_EQ(error.code, NSURLErrorCancelled);
  // Far below the request's 60 seconds, so the time-out cannot be what ended it.
  EXPECT_LT(Clock::now() - stopped, std::chrono::seconds(5));
}

}  // namespace

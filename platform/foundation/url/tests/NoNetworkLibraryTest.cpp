// A device without a usable libcurl: run with a stand-in library of that name
// that lacks its functions, so loading it on the first fetch fails.
#include <Foundation/NSData.h>
#include <Foundation/NSURLConnection.h>
#include <KGTesting/LoopbackServer.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

TEST(NoNetworkLibrary, NothingIsLoadedUntilTheFirstFetchWhichFailsWithAnError) {
  std::ostringstream maps;
  maps << std::ifstream("/proc/self/maps").rdbuf();
  EXPECT_EQ(maps.str().find("libcurl"), std::string::npos);

  kg::testing::LoopbackServer server;
  server.serve("/theme.plist", "<plist><dict/></plist>");
  auto url = NSURL::URLWithString(server.url("/theme.plist"));
  for (int attempt = 0; attempt < 2; ++attempt) {
    NSError error;
    EXPECT_FALSE(NSURLConnection::sendSynchronousRequest(*NSURLRequest::requestWithURL(url),
                                                         nullptr, &error));
    EXPECT_EQ(error.domain, NSURLErrorDomain);
    EXPECT_NE(error.localizedDescription.find("network library is not available"),
              std::string::npos)
        << error.localizedDescription;
  }
  EXPECT_FALSE(NSData::dataWithContentsOfURL(url));
}

}  // namespace

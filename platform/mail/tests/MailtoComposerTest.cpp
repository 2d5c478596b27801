#include <KGMail/MailMessage.h>
#include <KGTesting/TemporaryDevice.h>
#include <gtest/gtest.h>

#include "MailtoComposer.h"

namespace {

TEST(MailtoComposer, FilledFromTheAddress) {
  kg::testing::TemporaryDevice device;
  auto composer = composerForAddress(
      "mailto:author@example.org?cc=second@example.org&bcc=third@example.org&subject=Frost%20Theme"
      "&body=--%0D%0A%20%20Kestrelgate%20Pro%20v1.0%0D%0A--%0D%0A%0D%0A%2F*%20Hi%20*%2F");
  ASSERT_TRUE(composer);
  auto m = composer->message();
  EXPECT_EQ(m.to, std::vector<std::string>{"author@example.org"});
  EXPECT_EQ(m.cc, std::vector<std::string>{"second@example.org"});
  EXPECT_EQ(m.bcc, std::vector<std::string>{"third@example.org"});
  EXPECT_EQ(m.subject, "Frost Theme");
  EXPECT_EQ(m.body, "--\n  Kestrelgate Pro v1.0\n--\n\n/* Hi */");
  EXPECT_FALSE(m.isHTML);
  EXPECT_EQ(composer->topViewController()->title(), "Frost Theme");
  EXPECT_FALSE(composerForAddress("http://example.org/"));
}

}  // namespace

#include <KGMail/MailtoAddress.h>
#include <gtest/gtest.h>

namespace {

using kg::mail::parseMailto;
using Texts = std::vector<std::string>;

TEST(MailtoAddress, FieldsArePercentDecoded) {
  struct Case {
    const char* address;
    Texts to, cc, bcc;
    std::string subject, body;
  };
  const Case cases[] = {
      {"mailto:a@example.org?subject=Hello%20World&body=Line%201%0D%0ALine%202",
       {"a@example.org"},
       {},
       {},
       "Hello World",
       "Line 1\nLine 2"},
      {"MAILTO:a@example.org,%20b@example.org?CC=c@example.org&Bcc=d@example.org&Subject=Hi",
       {"a@example.org", "b@example.org"},
       {"c@example.org"},
       {"d@example.org"},
       "Hi",
       ""},
      {"mailto:?to=a@example.org&to=b@example.org,c@example.org",
       {"a@example.org", "b@example.org", "c@example.org"},
       {},
       {},
       "",
       ""},
      {"mailto:a%40example.org?subject=1+1%3D2%26more",
       {"a@example.org"},
       {},
       {},
       "1+1=2&more",
       ""},
      {"mailto:a@example.org?subject=Caf%C3%A9", {"a@example.org"}, {}, {}, "Caf\xc3\xa9", ""},
      {"mailto:", {}, {}, {}, "", ""},
      {"mailto:a@example.org#part", {"a@example.org"}, {}, {}, "", ""},
      {"mailto:,%20,a@example.org,", {"a@example.org"}, {}, {}, "", ""},
      // The first subject and body count; fields without "=" or unknown ones are skipped.
      {"mailto:a@example.org?body=x&body=y&subject=s&subject=t&junk&=v&x-custom=1",
       {"a@example.org"},
       {},
       {},
       "s",
       "x"},
      // Hostile: line breaks in one-line fields, broken escapes, bad UTF-8, NUL.
      {"mailto:a@example.org%0D%0ABcc:%20evil@example.org?subject=Hi%0ABcc:%20evil@example.org",
       {"a@example.org  Bcc: evil@example.org"},
       {},
       {},
       "Hi Bcc: evil@example.org",
       ""},
      {"mailto:a@example.org?subject=%ZZ%4&body=100%", {"a@example.org"}, {}, {}, "%ZZ%4", "100%"},
      {"mailto:a@example.org?subject=%FF%C3&body=a%00b%0Dc",
       {"a@example.org"},
       {},
       {},
       "\xef\xbf\xbd\xef\xbf\xbd",
       "ab\nc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    auto mail = parseMailto(c.address);
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->to, c.to);
    EXPECT_EQ(mail->cc, c.cc);
    EXPECT_EQ(mail->bcc, c.bcc);
    EXPECT_EQ(mail->subject, c.subject);
    EXPECT_EQ(mail->body, c.body);
  }
}

TEST(MailtoAddress, OtherAddressesAreRefused) {
  for (const char* address : {"", "mailto", "mail:a@example.org", "http://example.org/?mailto:a@b",
                              " mailto:a@example.org"}) {
    EXPECT_FALSE(parseMailto(address)) << address;
  }
}

}  // namespace

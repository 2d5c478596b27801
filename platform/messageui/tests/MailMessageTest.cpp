// Messages as RFC 5322 text, read back by Python's email package, and the
// device's mail folders.
#include <KGCore/JSON.h>
#include <KGMail/MailStore.h>
#include <KGTesting/TemporaryDevice.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

using kg::mail::MailMessage;

MailMessage mail(std::vector<std::string> to, std::vector<std::string> cc, std::string subject,
                 std::string body, bool isHTML = false, double date = 1798613187) {
  MailMessage m;
  m.from = "mobile@iphone.local";
  m.to = std::move(to);
  m.cc = std::move(cc);
  m.subject = std::move(subject);
  m.body = std::move(body);
  m.isHTML = isHTML;
  m.date = date;
  return m;
}

// What Python's email package reads of a message file, as JSON.
constexpr const char* kReadWithPython = R"(
import email, email.policy, json, sys
m = email.message_from_binary_file(open(sys.argv[1], 'rb'), policy=email.policy.default)
print(json.dumps({'keys': list(m.keys()), 'from': str(m['from']), 'to': str(m['to'] or ''),
  'cc': str(m['cc'] or ''), 'bcc': str(m['bcc'] or ''), 'subject': str(m['subject']), 'type': m.get_content_type(),
  'charset': m.get_content_charset(), 'body': m.get_content(), 'defects': len(m.defects)}))
)";

std::optional<kg::json::Value> readWithPython(const std::filesystem::path& file) {
  auto script = file.parent_path() / "read.py";
  std::ofstream(script) << kReadWithPython;
  std::string command = "python3 '" + script.string() + "' '" + file.string() + "'";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string out;
  char buf[4096];
  while (size_t n = std::fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
  if (::pclose(pipe) != 0) return std::nullopt;
  auto json = kg::json::parse(out);
  if (!json) return std::nullopt;
  return *json;
}

MailMessage withBcc(MailMessage m, std::vector<std::string> bcc) {
  m.bcc = std::move(bcc);
  return m;
}

class MailMessageTest : public kg::testing::TemporaryDeviceTest {
 protected:
  void SetUp() override {
    if (std::system("python3 -c 'import email.policy' >/dev/null 2>&1") != 0) {
      GTEST_SKIP() << "python3 with its email package is not installed";
    }
  }
};

TEST_F(MailMessageTest, PythonReadsWhatWasWritten) {
  struct Case {
    const char* name;
    MailMessage message;
    std::string to, cc, subject, type;
  };
  std::string longLine(300, 'x');
  const Case cases[] = {
      {"plain ASCII",
       withBcc(mail({"a@example.org", "b@example.org"}, {"c@example.org"}, "Hello",
                    "Line 1\nLine 2", false),
               {"d@example.org"}),
       "a@example.org, b@example.org", "c@example.org", "Hello", "text/plain"},
      {"UTF-8 everywhere, long lines",
       mail({"J\xc3\xb6rg M\xc3\xbcller <j@example.org>"}, {},
            "Gr\xc3\xbc\xc3\x9f"
            "e aus K\xc3\xb6ln \xe2\x80\x94 " +
                std::string(60, 'z') + " \xf0\x9f\x90\xa6",
            "Caf\xc3\xa9 = 5\xe2\x82\xac\r\n" + longLine + "\rtrailing space \n", false),
       "J\xc3\xb6rg M\xc3\xbcller <j@example.org>", "",
       "Gr\xc3\xbc\xc3\x9f"
       "e aus K\xc3\xb6ln \xe2\x80\x94 " +
           std::string(60, 'z') + " \xf0\x9f\x90\xa6",
       "text/plain"},
      {"HTML", mail({"a@example.org"}, {}, "Page", "<p>Hi</p>", true), "a@example.org", "", "Page",
       "text/html"},
      // Line breaks in outside text must not start headers of their own.
      {"injected headers",
       mail({"a@example.org\r\nBcc: evil@example.org"}, {},
            "Hi\r\nBcc: evil@example.org\nX-Evil: 1", "Body"),
       "a@example.org", "", "Hi  Bcc: evil@example.org X-Evil: 1", "text/plain"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto path = kg::mail::storeMessage(kg::mail::Folder::Sent, c.message);
    ASSERT_TRUE(path);
    auto read = readWithPython(host(*path));
    ASSERT_TRUE(read);
    std::vector<std::string> keys = {"From", "To"};
    if (!c.cc.empty()) keys.push_back("Cc");
    if (!c.message.bcc.empty()) keys.push_back("Bcc");
    for (const char* k : {"Subject", "Date", "Message-ID", "MIME-Version", "Content-Type",
                          "Content-Transfer-Encoding"}) {
      keys.push_back(k);
    }
    EXPECT_EQ(read->texts("keys"), keys);
    EXPECT_EQ(read->text("to"), c.to);
    EXPECT_EQ(read->text("cc"), c.cc);
    EXPECT_EQ(read->text("bcc"), c.message.bcc.empty() ? "" : c.message.bcc[0]);
    EXPECT_EQ(read->text("subject"), c.subject);
    EXPECT_EQ(read->text("type"), c.type);
    EXPECT_EQ(read->text("charset"), "utf-8");
    EXPECT_EQ(read->number("defects", -1), 0);
    std::string body = c.message.body;
    // Python gives the lines ended by "\n"; the last line gets one too.
    std::string expected;
    for (size_t i = 0; i < body.size(); ++i) {
      if (body[i] == '\r') {
        if (i + 1 < body.size() && body[i + 1] == '\n') ++i;
        expected += '\n';
      } else {
        expected += body[i];
      }
    }
    EXPECT_EQ(read->text("body"), expected + "\n");
  }
}

TEST(MailMessage, HeadersReadBackDecoded) {
  MailMessage m = mail({"Z\xc3\xbc <z@example.org>", "y@example.org"}, {"c@example.org"},
                       "\xc3\x9c"
                       "ber =?UTF-8?B?eA==?= " +
                           std::string(90, 'a'),
                       "x", false, 0);
  auto headers = kg::mail::readHeaders(kg::mail::formatMessage(m));
  EXPECT_EQ(headers.to, "Z\xc3\xbc <z@example.org>, y@example.org");
  EXPECT_EQ(headers.cc, "c@example.org");
  EXPECT_EQ(headers.subject, m.subject);
  EXPECT_EQ(headers.date, "Thu, 01 Jan 1970 00:00:00 +0000");
}

TEST(MailStore, MessagesAreListedByFolderOldestFirst) {
  kg::testing::TemporaryDevice device;
  MailMessage draft = mail({}, {}, "Draft", "", false, 2000);
  MailMessage first = mail({"a@example.org"}, {}, "First", "", false, 1000);
  MailMessage second = mail({"b@example.org"}, {}, "Second", "", false, 1000);
  auto d = kg::mail::storeMessage(kg::mail::Folder::Drafts, draft);
  auto one = kg::mail::storeMessage(kg::mail::Folder::Sent, first);
  auto two = kg::mail::storeMessage(kg::mail::Folder::Sent, second);
  ASSERT_TRUE(d && one && two);
  EXPECT_NE(*one, *two) << "a message never replaces another";
  EXPECT_TRUE(d->starts_with("/private/var/mobile/Library/Mail/Drafts/"));
  auto listed = kg::mail::storedMessages();
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_EQ(listed[0].headers.subject, "Draft");
  EXPECT_EQ(listed[1].headers.subject, "First");
  EXPECT_EQ(listed[2].headers.subject, "Second");
  EXPECT_EQ(listed[2].folder, kg::mail::Folder::Sent);
  EXPECT_EQ(listed[2].headers.to, "b@example.org");

  // A folder that cannot be made is a failure with its reason.
  std::filesystem::remove_all(device.host("/private/var/mobile/Library/Mail"));
  device.writeFile("/private/var/mobile/Library/Mail", "not a folder");
  auto refused = kg::mail::storeMessage(kg::mail::Folder::Sent, first);
  EXPECT_FALSE(refused);
  EXPECT_NE(refused.reason().find("Sent"), std::string::npos) << refused.reason();
}

}  // namespace

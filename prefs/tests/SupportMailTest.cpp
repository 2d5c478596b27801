// Support mail from the about screen on a booted device: the composer when
// the device has a mail account, the mail program through a "mailto:"
// address when it has none; either way the stored ".eml" carries the body.
#include <KGDevice/Profile.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "PrefsOnDevice.h"

namespace {

using kg::prefs::testing::PrefsOnDevice;

const std::string kBody =
    "--\n  Kestrelgate Pro v1.0\n  Device OS: iPhone OS 5.0.1\n  Device ID: 1234ABCD5678\n--\n\n"
    "/* Your message here. */";

class SupportMailTest : public PrefsOnDevice {
 protected:
  void bootWithMail(bool canSendMail) {
    boot("iPhone3,1", [&](kg::testing::TemporaryDevice& d) {
      for (const std::vector<std::string>& field :
           {std::vector<std::string>{"UniqueIdentifier", "string", "1234-ABCD-5678"},
            std::vector<std::string>{"CanSendMail", "bool", canSendMail ? "true" : "false"}}) {
        std::vector<std::string> words{"plist", "set", kg::device::kProfilePath};
        words.insert(words.end(), field.begin(), field.end());
        ASSERT_EQ(d.kgsim(words).status, 0);
      }
    });
    launch();
    tapRow(7, 0);
  }
  // The one stored message: its list line and its body with plain line ends.
  struct Stored {
    std::string line, body;
  };
  Stored onlyMessage() {
    std::string list = run({"mail", "list"}).out;
    std::istringstream lines(list);
    std::string line, last;
    int count = 0;
    while (std::getline(lines, line)) {
      if (!line.empty()) ++count, last = line;
    }
    EXPECT_EQ(count, 1) << list;
    std::string path = last.substr(last.rfind('\t') + 1);
    std::ifstream in(device->host(path), std::ios::binary);
    std::string message{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto start = message.find("\r\n\r\n");
    EXPECT_NE(start, std::string::npos) << message;
    std::string body = start == std::string::npos ? "" : message.substr(start + 4);
    std::string plain;
    for (size_t i = 0; i < body.size(); ++i) {
      if (body.compare(i, 2, "\r\n") == 0) {
        plain += '\n';
        ++i;
      } else {
        plain += body[i];
      }
    }
    while (!plain.empty() && plain.back() == '\n') plain.pop_back();
    return {last, plain};
  }
};

TEST_F(SupportMailTest, TheComposerSendsTheBodyAndTheSheetReportsIt) {
  bootWithMail(true);
  tapText("Support");
  std::string composer = screenText();
  EXPECT_NE(composer.find("Message from Kestrelgate Pro User"), std::string::npos) << composer;
  EXPECT_NE(composer.find("support@thornbeck.example.org"), std::string::npos) << composer;
  run({"mail", "send"});
  auto tree = dump();
  auto sheet = views(tree, [](const kg::testing::Json& v) {
    return v.text("class") == "UIActionSheet" && v.flag("visible");
  });
  ASSERT_EQ(sheet.size(), 1u) << screenText();
  EXPECT_EQ(sheet[0].json->text("title"), "message sent");
  advance(1.6);
  EXPECT_TRUE(views(dump(), [](const kg::testing::Json& v) {
                return v.text("class") == "UIActionSheet" && v.flag("visible");
              }).empty());
  EXPECT_NE(screenText().find("cell \"Announcements\""), std::string::npos);

  auto stored = onlyMessage();
  EXPECT_NE(
      stored.line.find("Sent\tsupport@thornbeck.example.org\tMessage from Kestrelgate Pro User"),
      std::string::npos)
      << stored.line;
  EXPECT_EQ(stored.body, kBody);
}

TEST_F(SupportMailTest, WithoutAnAccountTheMailProgramGetsTheAddress) {
  bootWithMail(false);
  tapText("Support");
  ASSERT_TRUE(waitUntil("the mail program in front", [&] {
    return device->kgsim({"state", "--json"})
               .out.find("\"frontmostApplication\": \"com.apple.mobilemail\"") != std::string::npos;
  }));
  run({"mail", "send"});
  auto stored = onlyMessage();
  EXPECT_NE(stored.line.find("Sent\tsupport@thornbeck.example.org\tHello Thornbeck"),
            std::string::npos)
      << stored.line;
  EXPECT_EQ(stored.body, kBody);
}

}  // namespace

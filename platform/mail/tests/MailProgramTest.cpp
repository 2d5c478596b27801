// The Mail program on a running device, driven through kgsim: a message
// composed, sent and listed; the composer's answers; the picture of it.
#include <KGCore/JSON.h>
#include <KGTesting/KeptSnapshot.h>
#include <KGTesting/TemporaryDevice.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using kg::testing::CommandResult;
using kg::testing::TemporaryDevice;

constexpr const char* kMail = "com.apple.mobilemail";

class MailProgramTest : public ::testing::Test {
 protected:
  MailProgramTest() : device_(TemporaryDevice::installed()) {}

  CommandResult ok(const std::vector<std::string>& args) {
    auto r = device_.kgsim(args);
    EXPECT_EQ(r.status, 0) << args[0] << ": " << r.err << "\nthe log:\n" << device_.log();
    return r;
  }
  bool shows(const std::string& text) {
    return ok({"dump", "--text"}).out.find(text) != std::string::npos;
  }

  TemporaryDevice device_;
};

TEST_F(MailProgramTest, ComposeSendAndList) {
  ASSERT_EQ(device_.boot({"--virtual-clock"}).status, 0);
  auto none = device_.kgsim({"mail", "send"});
  EXPECT_NE(none.status, 0);
  EXPECT_NE(none.err.find("There is no mail composer on screen."), std::string::npos) << none.err;

  ok({"launch", kMail});
  EXPECT_TRUE(shows("\"Mail\""));
  ok({"tap-text", "Compose"});
  EXPECT_TRUE(shows("mail composer"));
  // The To field, then the Subject field, under the status and navigation bars.
  ok({"tap", "200", "86"});
  ok({"type", "friend@example.org"});
  ok({"tap", "200", "174"});
  ok({"type", "Hello from the device"});
  fs::path picture = device_.outside() / "mail-composer.png";
  ok({"snapshot", picture.string()});
  EXPECT_GT(fs::file_size(picture), 1000u);
  kg::testing::keepSnapshot(picture);

  auto sent = ok({"mail", "send"});
  EXPECT_TRUE(sent.out.starts_with("/private/var/mobile/Library/Mail/Sent/")) << sent.out;
  EXPECT_TRUE(device_.waitFor(kg::testing::logContaining("Mail composer: sent")));
  // Dismissed by the program, whose list now shows the message.
  EXPECT_FALSE(shows("mail composer"));
  EXPECT_TRUE(shows("\"Hello from the device\""));
  auto again = device_.kgsim({"mail", "send"});
  EXPECT_NE(again.status, 0);

  // A draft: composed and saved.
  ok({"tap-text", "Compose"});
  ok({"mail", "save"});
  // Cancelled and failed messages are not stored.
  for (const char* answer : {"cancel", "fail"}) {
    ok({"tap-text", "Compose"});
    EXPECT_EQ(ok({"mail", answer}).out, "") << answer;
    EXPECT_FALSE(shows("mail composer")) << answer;
  }
  std::string list = ok({"mail", "list"}).out;
  EXPECT_TRUE(list.starts_with("Drafts\t\t\t/private/var/mobile/Library/Mail/Drafts/")) << list;
  EXPECT_NE(list.find("\nSent\tfriend@example.org\tHello from the device\t/private/var/mobile/"
                      "Library/Mail/Sent/"),
            std::string::npos)
      << list;
  EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 2) << list;
  auto json = kg::json::parse(ok({"mail", "list", "--json"}).out);
  ASSERT_TRUE(json && json->asArray());
  ASSERT_EQ(json->asArray()->size(), 2u);
  EXPECT_EQ(json->asArray()->at(1).text("folder"), "Sent");
  EXPECT_EQ(json->asArray()->at(1).text("to"), "friend@example.org");
  EXPECT_EQ(json->asArray()->at(1).text("subject"), "Hello from the device");
  EXPECT_NE(device_.kgsim({"mail", "post"}).status, 0);

  // A message that cannot be stored is no success.
  fs::remove_all(device_.host("/private/var/mobile/Library/Mail/Drafts"));
  device_.writeFile("/private/var/mobile/Library/Mail/Drafts", "in the folder's place");
  ok({"tap-text", "Compose"});
  auto unsaved = device_.kgsim({"mail", "save"});
  EXPECT_NE(unsaved.status, 0);
  EXPECT_NE(unsaved.err.find("could not be stored"), std::string::npos) << unsaved.err;
}

TEST_F(MailProgramTest, AMailtoAddressOpensAFilledComposer) {
  ASSERT_EQ(device_.boot({"--virtual-clock"}).status, 0);
  ok({"open", "mailto:author@example.org?subject=Frost%20Theme&body=Hi%0D%0Athere"});
  auto state = kg::json::parse(ok({"state", "--json"}).out);
  ASSERT_TRUE(state && state->get("state"));
  EXPECT_EQ(state->get("state")->text("frontmostApplication"), kMail);
  std::string shown = ok({"dump", "--text"}).out;
  for (const char* text : {"mail composer", "text field \"author@example.org\"",
                           "text field \"Frost Theme\"", "body \"Hi\\nthere\""}) {
    EXPECT_NE(shown.find(text), std::string::npos) << text << " in\n" << shown;
  }
  ok({"mail", "send"});
  std::string list = ok({"mail", "list"}).out;
  EXPECT_TRUE(list.starts_with("Sent\tauthor@example.org\tFrost Theme\t")) << list;

  // The device without a mail account, as kgsim sets it.
  EXPECT_TRUE(state->get("profile")->flag("canSendMail"));
  ok({"plist", "set", "/private/var/db/kgsim/profile.plist", "CanSendMail", "bool", "false"});
  state = kg::json::parse(ok({"state", "--json"}).out);
  EXPECT_FALSE(state->get("profile")->flag("canSendMail"));
}

}  // namespace

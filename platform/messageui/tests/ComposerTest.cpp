// The composer in a window of this process: what it shows, how it finishes
// and what reaches its delegate.
#include <KGDevice/Profile.h>
#include <KGDeviceFiles/PlistFile.h>
#include <KGMail/MailStore.h>
#include <KGTesting/TemporaryDevice.h>
#include <KGUIKit/Dump.h>
#include <KGUIKit/Gestures.h>
#include <KGUIKit/Keyboard.h>
#include <KGUIKit/ScreenVerbs.h>
#include <MessageUI/MessageUI.h>
#include <UIKit/UIKit.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "../src/KGMailBodyView.h"

namespace {

// Dismisses the composer as the callers do, remembering what it heard.
struct Presenter : UIViewController, MFMailComposeViewControllerDelegate {
  void mailComposeController(const std::shared_ptr<MFMailComposeViewController>&,
                             MFMailComposeResult result, const NSError* error) override {
    results.push_back(result);
    errors.push_back(error ? std::optional<NSError>(*error) : std::nullopt);
    dismissModalViewControllerAnimated(true);
  }
  std::vector<int> results;
  std::vector<std::optional<NSError>> errors;
};

class ComposerTest : public kg::testing::TemporaryDeviceTest {
 protected:
  ComposerTest() {
    window_ = kg::initWithFrame<UIWindow>(CGRectMake(0, 0, 320, 480));
    window_->makeKeyAndVisible();
    presenter_ = kg::plainInit<Presenter>();
    window_->setRootViewController(presenter_);
  }

  std::shared_ptr<MFMailComposeViewController> present() {
    auto composer = kg::plainInit<MFMailComposeViewController>();
    composer->setMailComposeDelegate(presenter_);
    composer->setSubject("Hello");
    composer->setToRecipients({"a@example.org", "b@example.org"});
    composer->setCcRecipients({"c@example.org"});
    composer->setMessageBody("Dear A,\nhello.", false);
    presenter_->presentModalViewController(composer, true);
    window_->layoutIfNeeded();
    return composer;
  }

  std::vector<kg::mail::StoredMessage> stored() const { return kg::mail::storedMessages(); }

  std::shared_ptr<UIWindow> window_;
  std::shared_ptr<Presenter> presenter_;
};

TEST_F(ComposerTest, ShowsWhatTheProgramFilledIn) {
  auto composer = present();
  EXPECT_EQ(MFMailComposeViewController::shownComposer(*window_), composer);
  EXPECT_EQ(kg::ui::dumpText(*window_).find("Bcc:"), std::string::npos) << "shown once given";
  composer->setBccRecipients({"d@example.org"});
  window_->layoutIfNeeded();
  std::string text = kg::ui::dumpText(*window_);
  for (const char* shown :
       {"\"Hello\"", "label \"To:\"", "text field \"a@example.org, b@example.org\"",
        "text field \"c@example.org\"", "label \"Bcc:\"", "body \"Dear A,\\nhello.\"", "\"Send\"",
        "\"Cancel\"", "mail composer"}) {
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in\n" << text;
  }
  auto m = composer->message();
  EXPECT_EQ(m.to, (std::vector<std::string>{"a@example.org", "b@example.org"}));
  EXPECT_EQ(m.bcc, std::vector<std::string>{"d@example.org"});
  EXPECT_EQ(m.subject, "Hello");
}

TEST_F(ComposerTest, EachResultReachesTheDelegate) {
  struct Case {
    MFMailComposeResult answer;
    int reported;
    bool error;
    const char* folder;  // where the message lands; nothing stored when empty
  };
  const Case cases[] = {
      {MFMailComposeResultCancelled, 0, false, ""},
      {MFMailComposeResultSaved, 1, false, "Drafts"},
      {MFMailComposeResultSent, 2, false, "Sent"},
      {MFMailComposeResultFailed, 3, true, ""},
      // Values beyond the four pass through as they are.
      {static_cast<MFMailComposeResult>(7), 7, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reported);
    std::filesystem::remove_all(host(kg::mail::kMailFolder));
    presenter_->results.clear();
    presenter_->errors.clear();
    auto composer = present();
    EXPECT_EQ(composer->finishWithResult(c.answer), kg::Outcome::done());
    ASSERT_EQ(presenter_->results, std::vector<int>{c.reported});
    EXPECT_EQ(presenter_->errors[0].has_value(), c.error);
    if (c.error) {
      EXPECT_EQ(presenter_->errors[0]->domain, MFMailComposeErrorDomain);
    }
    EXPECT_FALSE(MFMailComposeViewController::shownComposer(*window_)) << "dismissed by the caller";
    auto messages = stored();
    ASSERT_EQ(messages.size(), *c.folder ? 1u : 0u);
    if (*c.folder) {
      EXPECT_EQ(kg::mail::folderName(messages[0].folder), std::string(c.folder));
      EXPECT_EQ(messages[0].path, composer->storedPath());
      EXPECT_EQ(messages[0].headers.subject, "Hello");
    }
    EXPECT_NE(composer->finishWithResult(c.answer), kg::Outcome::done())
        << "a composer finishes once";
  }
}

TEST_F(ComposerTest, ButtonsAndTypedText) {
  auto composer = kg::plainInit<MFMailComposeViewController>();
  composer->setMailComposeDelegate(presenter_);
  presenter_->presentModalViewController(composer, false);
  window_->layoutIfNeeded();
  // Nothing to send to yet: an alert says so and the composer stays.
  EXPECT_EQ(kg::ui::tapText(*window_, "Send"), kg::Outcome::done());
  EXPECT_TRUE(presenter_->results.empty());
  EXPECT_NE(kg::ui::dumpText(*window_).find("Cannot Send Mail"), std::string::npos);
  EXPECT_EQ(kg::ui::tapText(*window_, "OK"), kg::Outcome::done());

  // The user types a recipient and a subject, then saves the draft.
  auto to =
      std::dynamic_pointer_cast<UITextField>(window_->hitTest(CGPointMake(200, 20 + 44 + 22)));
  ASSERT_TRUE(to);
  kg::ui::tap(*window_, CGPointMake(200, 20 + 44 + 22));
  ASSERT_TRUE(to->isFirstResponder());
  to->insertText("x@example.org");
  kg::ui::tap(*window_, CGPointMake(200, 20 + 44 + 88 + 22));
  std::dynamic_pointer_cast<UIKeyInput>(window_->firstResponder())->insertText("Typed");
  EXPECT_EQ(composer->title(), "");
  EXPECT_EQ(composer->topViewController()->title(), "Typed") << "the title follows the subject";
  EXPECT_EQ(kg::ui::tapText(*window_, "Cancel"), kg::Outcome::done());
  EXPECT_EQ(kg::ui::tapText(*window_, "Save Draft"), kg::Outcome::done());
  ASSERT_EQ(presenter_->results, std::vector<int>{MFMailComposeResultSaved});
  auto messages = stored();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].headers.to, "x@example.org");
  EXPECT_EQ(messages[0].headers.subject, "Typed");
}

TEST_F(ComposerTest, AFailedStoreIsReportedAsAFailure) {
  device_.writeFile(kg::mail::folderPath(kg::mail::Folder::Sent), "a file in the folder's place");
  auto composer = present();
  EXPECT_EQ(composer->finishWithResult(MFMailComposeResultSent), kg::Outcome::done());
  ASSERT_EQ(presenter_->results, std::vector<int>{MFMailComposeResultFailed});
  ASSERT_TRUE(presenter_->errors[0]);
  EXPECT_EQ(presenter_->errors[0]->code, MFMailComposeErrorCodeSendFailed);
  EXPECT_NE(presenter_->errors[0]->localizedDescription.find("Sent"), std::string::npos);
}

TEST_F(ComposerTest, CanSendMailFollowsTheProfile) {
  EXPECT_TRUE(MFMailComposeViewController::canSendMail());
  auto profile = kg::device::currentProfile();
  profile.canSendMail = false;
  ASSERT_TRUE(kg::device::writeProfile(profile));
  EXPECT_FALSE(MFMailComposeViewController::canSendMail());
  EXPECT_TRUE(NSClassFromString("MFMailComposeViewController")) << "callers look it up by name";
}

TEST_F(ComposerTest, TheBodyKeepsTheCaretsLineAboveTheKeyboard) {
  present();
  const CGPoint inBody{160, 20 + 44 + 3 * 44 + 40};
  auto body = std::dynamic_pointer_cast<KGMailBodyView>(window_->hitTest(inBody));
  ASSERT_TRUE(body);
  kg::ui::tap(*window_, inBody);
  ASSERT_TRUE(body->isFirstResponder());
  const double keyboardTop = kg::ui::shownKeyboardFrame(*window_).origin.y;
  ASSERT_GT(keyboardTop, 0);
  auto caretBottomInWindow = [&] {
    const CGRect caret = body->caretRect();
    return body->convertPointToView({0, CGRectGetMaxY(caret) - body->scrollOffset()}, nullptr).y;
  };
  EXPECT_EQ(body->scrollOffset(), 0) << "a short text needs no scrolling";
  for (int line = 1; line <= 30; ++line) {
    body->insertText("\nline " + std::to_string(line));
    EXPECT_LE(caretBottomInWindow(), keyboardTop) << "after line " << line;
  }
  EXPECT_GT(body->scrollOffset(), 0);
  EXPECT_EQ(std::count(body->text().begin(), body->text().end(), '\n'), 31)
      << "a new line typed within the text starts a line";
  // Turned, the keyboard covers where the body began: the rows above go up.
  window_->setFrame(CGRectMake(0, 0, 480, 320));
  window_->placeRootView();
  window_->layoutIfNeeded();
  const double landscapeTop = kg::ui::shownKeyboardFrame(*window_).origin.y;
  EXPECT_EQ(landscapeTop, 320 - 162);
  EXPECT_LE(caretBottomInWindow(), landscapeTop);
  EXPECT_GE(body->convertPointToView({0, 0}, nullptr).y, 20) << "under the status bar still";
  body->resignFirstResponder();
  EXPECT_EQ(body->scrollOffset(), 0) << "the text shows from the top again";
}

}  // namespace

#pragma once
// The mail composer: a screen of its own with To, Cc (and Bcc once given),
// Subject and the body, filled by the program that presents it modally. The user sends the
// message, or cancels and then deletes or saves the draft; `kgsim mail
// send|save|cancel|fail` answers it the same way. A sent message is stored
// in the device's Sent folder, a saved one in Drafts (KGMail/MailStore.h).
// The delegate hears the result and dismisses the composer; until then it
// stays on screen.
#include <Foundation/NSError.h>
#include <KGCore/Outcome.h>
#include <UIKit/UINavigationController.h>

#include <memory>
#include <string>
#include <vector>

class UIWindow;
namespace kg::mail {
struct MailMessage;
}

// A plain integer enumeration: callers must handle values beyond these.
enum MFMailComposeResult : int {
  MFMailComposeResultCancelled = 0,
  MFMailComposeResultSaved = 1,
  MFMailComposeResultSent = 2,
  MFMailComposeResultFailed = 3,
};

inline constexpr const char* MFMailComposeErrorDomain = "MFMailComposeErrorDomain";
enum : int {
  MFMailComposeErrorCodeSaveFailed = 0,
  MFMailComposeErrorCodeSendFailed = 1,
};

class KGMailComposeScreen;
class MFMailComposeViewController;

class MFMailComposeViewControllerDelegate {
 public:
  virtual ~MFMailComposeViewControllerDelegate() = default;
  // mailComposeController:didFinishWithResult:error:; the error is set only
  // with MFMailComposeResultFailed.
  virtual void mailComposeController(
      const std::shared_ptr<MFMailComposeViewController>& /*controller*/,
      MFMailComposeResult /*didFinishWithResult*/, const NSError* /*error*/) {}
};

class MFMailComposeViewController : public UINavigationController {
 public:
  // Whether the device has a mail account: the profile's "CanSendMail",
  // true unless set otherwise.
  static bool canSendMail();

  bool init() override;

  void setSubject(std::string subject);
  void setToRecipients(std::vector<std::string> recipients);
  void setCcRecipients(std::vector<std::string> recipients);
  void setBccRecipients(std::vector<std::string> recipients);
  void setMessageBody(std::string body, bool isHTML);

  // Not owned.
  std::shared_ptr<MFMailComposeViewControllerDelegate> mailComposeDelegate() const {
    return delegate_.lock();
  }
  void setMailComposeDelegate(std::weak_ptr<MFMailComposeViewControllerDelegate> delegate) {
    delegate_ = std::move(delegate);
  }

  // Our own: the message as the screen holds it now, the user's edits
  // included.
  kg::mail::MailMessage message() const;
  // Our own: the composer finishing as its buttons make it. Sent and Saved
  // store the message first and report Failed, with the reason, when that
  // fails; Failed stands for a send that failed. Any other value reaches the
  // delegate as it is. Refused, with the sentence that says why, when the
  // composer will not finish (no recipient to send to, already finished).
  kg::Outcome finishWithResult(MFMailComposeResult result);
  // Our own: where finishWithResult stored the message; empty otherwise.
  const std::string& storedPath() const { return storedPath_; }
  // Our own: the topmost composer presented in the window, or nothing.
  static std::shared_ptr<MFMailComposeViewController> shownComposer(const UIWindow& window);

 private:
  std::weak_ptr<MFMailComposeViewControllerDelegate> delegate_;
  std::shared_ptr<KGMailComposeScreen> screen_;
  bool finished_ = false;
  std::string storedPath_;
};

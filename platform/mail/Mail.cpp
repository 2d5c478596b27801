// The device's Mail program: the stored drafts and sent messages, and the
// composer for a new message or for a "mailto:" address it is opened with.
#include <UIKit/UIApplication.h>
#include <UIKit/UINavigationController.h>
#include <UIKit/UIScreen.h>
#include <UIKit/UIWindow.h>

#include "MailboxViewController.h"

namespace {

class MailDelegate : public NSObject, public UIApplicationDelegate {
 public:
  bool application(UIApplication&, const plist::Dictionary&) override {
    window_ = kg::initWithFrame<UIWindow>(UIScreen::mainScreen()->bounds());
    mailbox_ = kg::plainInit<MailboxViewController>();
    window_->setRootViewController(kg::initWith<UINavigationController>(
        &UINavigationController::initWithRootViewController, mailbox_));
    window_->makeKeyAndVisible();
    return true;
  }
  // A "mailto:" address opens a composer filled from it.
  bool application(UIApplication&, const std::shared_ptr<NSURL>& url) override {
    return url && mailbox_->composeAddress(url->absoluteString());
  }

 private:
  std::shared_ptr<UIWindow> window_;
  std::shared_ptr<MailboxViewController> mailbox_;
};

}  // namespace

int main(int argc, char** argv) {
  kg::registerClassOf<MailDelegate>("MailDelegate");
  return UIApplicationMain(argc, argv, "", "MailDelegate");
}

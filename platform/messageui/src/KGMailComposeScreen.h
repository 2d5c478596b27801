#pragma once
// The composer's one screen: the page under a bar with Cancel and Send.
// Cancel asks whether to delete or save the draft.
#include <UIKit/UIActionSheet.h>
#include <UIKit/UIViewController.h>

#include <memory>

class KGMailComposeView;
class MFMailComposeViewController;

class KGMailComposeScreen : public UIViewController, public UIActionSheetDelegate {
 public:
  void setComposer(const std::shared_ptr<MFMailComposeViewController>& composer) {
    composer_ = composer;
  }
  // Made with the screen, so that it can be filled before it is shown.
  const std::shared_ptr<KGMailComposeView>& page();

  void loadView() override;
  // Every way up but upside down, as the phone's Mail.
  bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) override {
    return orientation != UIInterfaceOrientationPortraitUpsideDown;
  }
  void viewDidLoad() override;
  // The title follows the subject.
  void subjectChanged();

  void actionSheet(const std::shared_ptr<UIActionSheet>& sheet, int clickedButtonAtIndex) override;

 private:
  void cancel();
  void send();

  std::weak_ptr<MFMailComposeViewController> composer_;
  std::shared_ptr<KGMailComposeView> page_;
  std::shared_ptr<UIActionSheet> sheet_;
};

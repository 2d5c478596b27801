#pragma once
// The Mail program's one list: the drafts and sent messages stored on the
// device, newest last, read afresh whenever the list is shown. It presents
// the composer, new or filled from a "mailto:" address, and dismisses it
// when the composer finishes.
#include <KGMail/MailStore.h>
#include <MessageUI/MFMailComposeViewController.h>
#include <UIKit/UITableViewController.h>

#include <string_view>
#include <vector>

class MailboxViewController : public UITableViewController,
                              public MFMailComposeViewControllerDelegate {
 public:
  bool init() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  // Every way up but upside down, as the phone's Mail.
  bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) override {
    return orientation != UIInterfaceOrientationPortraitUpsideDown;
  }

  // A composer for a new message.
  void compose();
  // A composer filled from the address; false when it is no "mailto:" one.
  bool composeAddress(std::string_view address);

  int numberOfSectionsInTableView(TableRef) override { return 2; }
  int numberOfRowsInSection(TableRef, int section) override;
  std::string titleForHeaderInSection(TableRef, int section) override;
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(TableRef table,
                                                         const NSIndexPath& path) override;

  void mailComposeController(const std::shared_ptr<MFMailComposeViewController>& controller,
                             MFMailComposeResult result, const NSError* error) override;

 private:
  void present(const std::shared_ptr<MFMailComposeViewController>& composer);
  void reload();
  const std::vector<kg::mail::StoredMessage>& folder(int section) const;

  std::vector<kg::mail::StoredMessage> drafts_, sent_;
};

#pragma once
// The about screen: links to the maker's and the product's pages, the
// version, and the donate, contact and support buttons.
#include "logic/ProgramLinks.h"

#include <MessageUI/MFMailComposeViewController.h>
#include <UIKit/UIActionSheet.h>
#include <UIKit/UIAlertView.h>
#include <UIKit/UITableView.h>
#include <UIKit/UIViewController.h>

#include <memory>
#include <string>

class AboutViewController : public UIViewController,
                            public UITableViewDataSource,
                            public UITableViewDelegate,
                            public UIAlertViewDelegate,
                            public MFMailComposeViewControllerDelegate {
 public:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) override { return true; }

  int numberOfSectionsInTableView(TableRef tableView) override;
  int numberOfRowsInSection(TableRef tableView, int section) override;
  std::string titleForFooterInSection(TableRef tableView, int section) override;
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(TableRef tableView,
                                                         const NSIndexPath& indexPath) override;
  void didSelectRowAtIndexPath(TableRef tableView, const NSIndexPath& indexPath) override;

  void touchDonate();
  // The contact alert.
  void showPicker();
  std::string deviceID() const;
  // The "Support" button: the composer when the device can send mail, else
  // the mail program through a "mailto:" address.
  void emailSupport();
  void displayComposerSheet();
  void launchMailAppOnDevice();
  // Reports the result on a sheet that goes after 1.5 seconds.
  void mailComposeController(const std::shared_ptr<MFMailComposeViewController>& controller,
                             MFMailComposeResult result, const NSError* error) override;
  void closeActionSheet(const std::shared_ptr<UIActionSheet>& sheet);

  std::shared_ptr<UITableView> tblMore;
  std::shared_ptr<UIActionSheet> loadingActionSheet;

 private:
  // The running program's "CFBundleVersion".
  static std::string version();
  std::string supportMailBody() const;
  void pushSite(const std::string& siteType);

  kg::prefs::ProgramLinks links_;
};

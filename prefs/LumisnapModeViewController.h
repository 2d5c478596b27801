#pragma once
// The camera mode screen: whether Lumisnap's camera button takes photos or
// video.
#include <UIKit/UITableViewController.h>

class LumisnapModeViewController : public UITableViewController {
 public:
  void viewDidLoad() override;
  bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) override { return true; }

  int numberOfRowsInSection(TableRef tableView, int section) override;
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(TableRef tableView,
                                                         const NSIndexPath& indexPath) override;
  std::string titleForFooterInSection(TableRef tableView, int section) override;
  void didSelectRowAtIndexPath(TableRef tableView, const NSIndexPath& indexPath) override;
};

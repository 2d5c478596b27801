#pragma once
// The screen of a link list's choices: one row per choice, the one the row
// holds checked; a tap stores another through the row's target.
#include <Preferences/PSListController.h>

#include <memory>

class PSListItemsController : public UITableViewController {
 public:
  bool initWithSpecifier(std::shared_ptr<PSSpecifier> row, std::weak_ptr<PSListController> target);

  int numberOfRowsInSection(TableRef tableView, int section) override;
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(TableRef tableView,
                                                         const NSIndexPath& indexPath) override;
  void didSelectRowAtIndexPath(TableRef tableView, const NSIndexPath& indexPath) override;

 private:
  std::shared_ptr<PSSpecifier> row_;
  std::weak_ptr<PSListController> target_;
};

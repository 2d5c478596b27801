#pragma once
// The main settings screen: the widget's switches, the plugin and theme
// rows and the way to the about screen. Every row is drawn from the main
// settings file as it is on disk.
#include <UIKit/UILabel.h>
#include <UIKit/UISwitch.h>
#include <UIKit/UITableViewController.h>

#include <array>
#include <memory>

class RootViewController : public UITableViewController {
 public:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) override { return true; }

  int numberOfSectionsInTableView(TableRef tableView) override;
  int numberOfRowsInSection(TableRef tableView, int section) override;
  std::string titleForFooterInSection(TableRef tableView, int section) override;
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(TableRef tableView,
                                                         const NSIndexPath& indexPath) override;
  void didSelectRowAtIndexPath(TableRef tableView, const NSIndexPath& indexPath) override;

  // The target of every switch: writes the key its tag chooses.
  void switchAction(const id& sender);

  // The plugin count on the "Plugin Manager" row.
  std::shared_ptr<UILabel> cellBadge;

 private:
  std::array<std::shared_ptr<UISwitch>, 7> switches_;
  bool shownBefore_ = false;
};

#pragma once
// The installed plugins that carry a settings page, one section each; a
// row opens the plugin's page.
#include <UIKit/UITableViewController.h>

#include <string>
#include <vector>

class PluginPreferencesRootController : public UITableViewController {
 public:
  void viewDidLoad() override;
  bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) override { return true; }

  int numberOfSectionsInTableView(TableRef tableView) override;
  int numberOfRowsInSection(TableRef tableView, int section) override;
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(TableRef tableView,
                                                         const NSIndexPath& indexPath) override;
  void didSelectRowAtIndexPath(TableRef tableView, const NSIndexPath& indexPath) override;

  // Listed once, when the view loads.
  const std::vector<std::string>& settingsBundles() const { return settingsBundles_; }

 private:
  std::vector<std::string> settingsBundles_;
};

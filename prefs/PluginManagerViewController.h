#pragma once
// The hub of the plugin screens: more plugins, their order, their
// preferences, Lumisnap's camera choices, and on phones the page order
// preview behind "Test".
#include <KGPropertyList/Plist.h>
#include <UIKit/UITableViewController.h>

#include <memory>

class PluginManagerViewController : public UITableViewController {
 public:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) override { return true; }

  // The "Test" button's action: the page order preview.
  void testPageOrdering();

  int numberOfSectionsInTableView(TableRef tableView) override;
  int numberOfRowsInSection(TableRef tableView, int section) override;
  std::string titleForHeaderInSection(TableRef tableView, int section) override;
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(TableRef tableView,
                                                         const NSIndexPath& indexPath) override;
  void didSelectRowAtIndexPath(TableRef tableView, const NSIndexPath& indexPath) override;

 private:
  bool shownBefore_ = false;
  // Held only while the rows are loaded as the screen appears.
  std::shared_ptr<const plist::Dictionary> rowsSettings_;
};

#pragma once
// The plugin order screen: the enabled plugins in page order and the
// disabled ones, always editing, each drop written to the three plugin
// lists at once; "Reset" lets the assistant rebuild them.
#include <UIKit/UIAlertView.h>
#include <UIKit/UITableViewController.h>

#include <string>
#include <vector>

class PluginOrderManagerViewController : public UITableViewController, public UIAlertViewDelegate {
 public:
  void viewDidLoad() override;
  bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) override { return true; }

  void reloadLocalData();
  void updateLivePluginOrder();
  void resetPluginOrder();
  void alertView(const std::shared_ptr<UIAlertView>& alertView, int buttonIndex) override;

  const std::vector<std::string>& pluginArray() const { return pluginArray_; }
  const std::vector<std::string>& pluginDisabledArray() const { return pluginDisabledArray_; }

  int numberOfSectionsInTableView(TableRef tableView) override;
  int numberOfRowsInSection(TableRef tableView, int section) override;
  std::string titleForHeaderInSection(TableRef tableView, int section) override;
  std::string titleForFooterInSection(TableRef tableView, int section) override;
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(TableRef tableView,
                                                         const NSIndexPath& indexPath) override;
  bool canMoveRowAtIndexPath(TableRef, const NSIndexPath&) override { return true; }
  void moveRowAtIndexPath(TableRef tableView, const NSIndexPath& from,
                          const NSIndexPath& to) override;
  UITableViewCellEditingStyle editingStyleForRowAtIndexPath(TableRef, const NSIndexPath&) override {
    return UITableViewCellEditingStyleNone;
  }
  bool shouldIndentWhileEditingRowAtIndexPath(TableRef, const NSIndexPath&) override {
    return false;
  }
  // The drop-target hook keeps its default and accepts every proposed drop:
  // any row may go anywhere in either section.

 private:
  std::vector<std::string> pluginArray_;
  std::vector<std::string> pluginDisabledArray_;
};

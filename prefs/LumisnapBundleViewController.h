#pragma once
// The camera bundle screen: the applications Lumisnap's camera button may
// open, the chosen one checked. "Edit" deletes, adds (through the entry
// panel) and orders them.
#include <KGPropertyList/Plist.h>
#include <UIKit/UITableViewController.h>

class LumisnapBundleViewController : public UITableViewController {
 public:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) override { return true; }

  // The screen's copy of the camera bundle list.
  const plist::Array& bundleArray() const { return bundleArray_; }
  void setBundleArray(plist::Array entries) { bundleArray_ = std::move(entries); }

  void reloadLocalData();
  // The right button's action.
  void setEditingMode();
  void addCameraBundle();

  int numberOfRowsInSection(TableRef tableView, int section) override;
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(TableRef tableView,
                                                         const NSIndexPath& indexPath) override;
  void didSelectRowAtIndexPath(TableRef tableView, const NSIndexPath& indexPath) override;
  UITableViewCellEditingStyle editingStyleForRowAtIndexPath(TableRef tableView,
                                                            const NSIndexPath& indexPath) override;
  std::string titleForDeleteConfirmationButtonForRowAtIndexPath(
      TableRef tableView, const NSIndexPath& indexPath) override;
  bool shouldIndentWhileEditingRowAtIndexPath(TableRef, const NSIndexPath&) override {
    return false;
  }
  void commitEditingStyle(TableRef tableView, UITableViewCellEditingStyle style,
                          const NSIndexPath& indexPath) override;
  bool canMoveRowAtIndexPath(TableRef tableView, const NSIndexPath& indexPath) override;
  void moveRowAtIndexPath(TableRef tableView, const NSIndexPath& from,
                          const NSIndexPath& toIndexPath) override;
  NSIndexPath targetIndexPathForMoveFromRowAtIndexPath(
      TableRef tableView, const NSIndexPath& from, const NSIndexPath& toProposedIndexPath) override;

 private:
  bool editingTable();
  void reloadTable();
  void reloadTableSoon();

  plist::Array bundleArray_;
};

#pragma once
// A screen that is one table, of which it is the data source and delegate.
// The table loads its rows when the screen first appears; each appearance
// takes the selection away; editing the screen edits the table.
#include <UIKit/UITableView.h>
#include <UIKit/UIViewController.h>

#include <memory>

class UITableViewController : public UIViewController,
                              public UITableViewDataSource,
                              public UITableViewDelegate {
 public:
  bool init() override { return initWithStyle(UITableViewStylePlain); }
  bool initWithStyle(UITableViewStyle style);

  // The view, as a table.
  std::shared_ptr<UITableView> tableView();
  UITableViewStyle tableViewStyle() const { return style_; }

  void loadView() override;
  void viewWillAppear(bool animated) override;
  void setEditing(bool editing, bool animated) override;

  int numberOfRowsInSection(TableRef /*tableView*/, int /*section*/) override { return 0; }
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(
      TableRef /*tableView*/, const NSIndexPath& /*indexPath*/) override {
    return nullptr;
  }

 private:
  UITableViewStyle style_ = UITableViewStylePlain;
  bool loadedRows_ = false;
};

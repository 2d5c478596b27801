/*
 * Keeps a table view as the controller's view: loadView() builds it with the stored style and
 * makes the controller both its data source and its delegate, so initWithStyle() has to run before
 * the view loads for its style to count.
 */
#include <UIKit/UIScreen.h>
#include <UIKit/UITableViewController.h>

bool UITableViewController::initWithStyle(UITableViewStyle style) {
  style_ = style;
  return true;
}

std::shared_ptr<UITableView> UITableViewController::tableView() {
  return std::dynamic_pointer_cast<UITableView>(view());
}

void UITableViewController::loadView() {
  auto table = std::make_shared<UITableView>();
  table->initWithFrame(UIScreen::mainScreen()->applicationFrame(), style_);
  auto self = std::static_pointer_cast<UITableViewController>(shared_from_this());
  table->setDataSource(std::static_pointer_cast<UITableViewDataSource>(self));
  table->setDelegate(std::static_pointer_cast<UITableViewDelegate>(self));
  setView(table);
}

void UITableViewController::viewWillAppear(bool animated) {
  auto table = tableView();
  if (!table) return;
  // Rows load on the first appearance only; later ones keep the rows and just clear the selection.
  if (!loadedRows_) {
    loadedRows_ = true;
    table->reloadData();
  }
  if (auto selected = table->indexPathForSelectedRow()) {
    table->deselectRowAtIndexPath(*selected, animated);
  }
}

void UITableViewController::setEditing(bool editing, bool animated) {
  UIViewController::setEditing(editing, animated);
  if (auto table = tableView()) table->setEditing(editing, animated);
}

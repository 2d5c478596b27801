/*
 * Shows the choices a link list row allows and marks the one held now. The row supplies values and
 * titles, while reading and storing go through the weakly held target. A tap stores first and
 * reloads after, so the checkmark is drawn from what the target then reports.
 */
#include "PSListItemsController.h"

// The row must not be null: its name becomes the title here, and the table methods read it
// unchecked.
bool PSListItemsController::initWithSpecifier(std::shared_ptr<PSSpecifier> row,
                                              std::weak_ptr<PSListController> target) {
  if (!initWithStyle(UITableViewStyleGrouped)) return false;
  row_ = std::move(row);
  target_ = std::move(target);
  setTitle(row_->name());
  return true;
}

int PSListItemsController::numberOfRowsInSection(TableRef, int) {
  return static_cast<int>(row_->values().size());
}

std::shared_ptr<UITableViewCell> PSListItemsController::cellForRowAtIndexPath(
    TableRef tableView, const NSIndexPath& indexPath) {
  auto cell = tableView->dequeueReusableCellWithIdentifier("Choice");
  if (!cell) {
    cell = kg::initWith<UITableViewCell>(&UITableViewCell::initWithStyle,
                                         UITableViewCellStyleDefault, std::string("Choice"));
  }
  const auto values = row_->values();
  const auto target = target_.lock();
  // With the target gone there is no current value, so no choice gets a checkmark.
  const auto current = target ? target->readPreferenceValue(row_) : std::nullopt;
  const auto i = static_cast<std::size_t>(indexPath.row());
  cell->textLabel()->setText(row_->titles().at(i));
  // Set both ways, since a reused cell may still carry another row's checkmark.
  cell->setAccessoryType(current && *current == values.at(i) ? UITableViewCellAccessoryCheckmark
                                                             : UITableViewCellAccessoryNone);
  return cell;
}

void PSListItemsController::didSelectRowAtIndexPath(TableRef tableView,
                                                    const NSIndexPath& indexPath) {
  const auto values = row_->values();
  const auto i = static_cast<std::size_t>(indexPath.row());
  if (auto target = target_.lock(); target && i < values.size()) {
    target->setPreferenceValue(values[i], row_);
  }
  tableView->deselectRowAtIndexPath(indexPath, false);
  tableView->reloadData();
}

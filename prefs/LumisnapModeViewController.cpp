#include "LumisnapModeViewController.h"

#include <Foundation/NSBundle.h>
#include <Shared/Keys.h>
#include <Shared/Settings.h>

#include "logic/CameraModeTable.h"

void LumisnapModeViewController::viewDidLoad() {
  UITableViewController::viewDidLoad();
  setTitle(NSLocalizedString("Camera Mode"));
  if (kg::prefs::cameraModeNeedsDefault(kg::shared::readMainSettings())) {
    kg::shared::updateExistingMainSettings(
        [](plist::Dictionary& settings) { settings[kg::shared::kKestrelgateCameraMode] = 0; });
  }
}

int LumisnapModeViewController::numberOfRowsInSection(TableRef, int) {
  return kg::prefs::kCameraModeRowCount;
}

std::shared_ptr<UITableViewCell> LumisnapModeViewController::cellForRowAtIndexPath(
    TableRef tableView, const NSIndexPath& indexPath) {
  auto cell = tableView->dequeueReusableCellWithIdentifier("Cell");
  if (!cell) {
    cell = std::make_shared<UITableViewCell>();
    cell->initWithStyle(UITableViewCellStyleDefault, "Cell");
  }
  cell->textLabel()->setText(kg::prefs::cameraModeTitle(indexPath.row()));
  const bool checked =
      kg::prefs::cameraModeChecked(kg::shared::readMainSettings(), indexPath.row());
  cell->setAccessoryType(checked ? UITableViewCellAccessoryCheckmark
                                 : UITableViewCellAccessoryNone);
  return cell;
}

std::string LumisnapModeViewController::titleForFooterInSection(TableRef, int) {
  return kg::prefs::kCameraModeFooter;
}

void LumisnapModeViewController::didSelectRowAtIndexPath(TableRef tableView,
                                                         const NSIndexPath& indexPath) {
  tableView->deselectRowAtIndexPath(indexPath, true);
  const int row = indexPath.row();
  kg::shared::updateExistingMainSettings(
      [row](plist::Dictionary& settings) { settings[kg::shared::kKestrelgateCameraMode] = row; });
  tableView->reloadData();
}

#include "LumisnapBundleViewController.h"

#include <CoreFoundation/notify.h>
#include <Foundation/NSBundle.h>
#include <Foundation/NSRunLoop.h>
#include <Shared/Keys.h>
#include <Shared/Notifications.h>
#include <Shared/Settings.h>
#include <UIKit/UIBarButtonItem.h>
#include <UIKit/UINavigationBar.h>
#include <UIKit/UINavigationController.h>

#include "AppBundlePanel.h"
#include "logic/CameraBundleTable.h"

using kg::prefs::CameraBundleCommit;
using kg::prefs::CameraBundleEditingStyle;

namespace {

constexpr double kReloadDelay = 0.1;

UITableViewCellEditingStyle toTableStyle(CameraBundleEditingStyle style) {
  switch (style) {
    case CameraBundleEditingStyle::Delete:
      return UITableViewCellEditingStyleDelete;
    case CameraBundleEditingStyle::Insert:
      return UITableViewCellEditingStyleInsert;
    case CameraBundleEditingStyle::None:
      break;
  }
  return UITableViewCellEditingStyleNone;
}

CameraBundleEditingStyle fromTableStyle(UITableViewCellEditingStyle style) {
  switch (style) {
    case UITableViewCellEditingStyleDelete:
      return CameraBundleEditingStyle::Delete;
    case UITableViewCellEditingStyleInsert:
      return CameraBundleEditingStyle::Insert;
    default:
      return CameraBundleEditingStyle::None;
  }
}

void postReloadSettings() {
  notify_post(kg::shared::kReloadSettingsNotification);
}

}  // namespace

void LumisnapBundleViewController::viewDidLoad() {
  UITableViewController::viewDidLoad();
  setTitle(NSLocalizedString("Camera Bundle"));
  navigationItem()->setRightBarButtonItem(UIBarButtonItem::initWithTitle(
      NSLocalizedString("Edit"), UIBarButtonItemStyleBordered,
      sharedAs<LumisnapBundleViewController>(), &LumisnapBundleViewController::setEditingMode));
  reloadLocalData();
}

void LumisnapBundleViewController::viewWillAppear(bool animated) {
  UITableViewController::viewWillAppear(animated);
  if (!bundleArray_.empty()) return;
  bundleArray_.push_back(kg::prefs::defaultCameraBundleEntry());
  kg::shared::writeCameraBundleList(bundleArray_);
  reloadLocalData();
}

void LumisnapBundleViewController::reloadLocalData() {
  bundleArray_ = kg::shared::readCameraBundleList();
  reloadTableSoon();
  postReloadSettings();
}

bool LumisnapBundleViewController::editingTable() {
  return tableView()->isEditing();
}

void LumisnapBundleViewController::reloadTable() {
  tableView()->reloadData();
}

void LumisnapBundleViewController::reloadTableSoon() {
  performSelector(sharedAs<LumisnapBundleViewController>(),
                  &LumisnapBundleViewController::reloadTable, kReloadDelay);
}

void LumisnapBundleViewController::setEditingMode() {
  auto button = navigationItem()->rightBarButtonItem();
  if (editingTable()) {
    setEditing(false, false);
    tableView()->setEditing(false, true);
    button->setTitle(NSLocalizedString("Edit"));
    button->setStyle(UIBarButtonItemStylePlain);
  } else {
    setEditing(true, true);
    tableView()->setEditing(true, true);
    button->setTitle(NSLocalizedString("Done"));
    button->setStyle(UIBarButtonItemStyleDone);
  }
  // The bar shows the button's new title.
  if (auto navigation = navigationController()) navigation->navigationBar()->setNeedsLayout();
  tableView()->reloadData();
}

void LumisnapBundleViewController::addCameraBundle() {
  auto self = sharedAs<LumisnapBundleViewController>();
  plist::Array stored = kg::shared::readCameraBundleList();
  AppBundlePanel::showWithTitle(kg::prefs::kAddCameraBundleTitle,
                                [self, stored](bool ok, std::optional<std::string> app,
                                               std::optional<std::string> bundle) mutable {
                                  auto entry = kg::prefs::cameraBundleFromAnswer(ok, app, bundle);
                                  if (!entry) return;
                                  stored.push_back(std::move(*entry));
                                  kg::shared::writeCameraBundleList(stored);
                                  self->reloadLocalData();
                                });
}

int LumisnapBundleViewController::numberOfRowsInSection(TableRef, int) {
  return kg::prefs::cameraBundleRowCount(bundleArray_, editingTable());
}

std::shared_ptr<UITableViewCell> LumisnapBundleViewController::cellForRowAtIndexPath(
    TableRef tableView, const NSIndexPath& indexPath) {
  auto cell = tableView->dequeueReusableCellWithIdentifier("Cell");
  if (!cell) {
    cell = std::make_shared<UITableViewCell>();
    cell->initWithStyle(UITableViewCellStyleSubtitle, "Cell");
  }
  auto row =
      kg::prefs::cameraBundleRow(bundleArray_, indexPath.row(),
                                 kg::shared::settingString(kg::shared::kKestrelgateCameraBundle));
  cell->textLabel()->setText(row.localized ? NSLocalizedString(row.text) : row.text);
  cell->detailTextLabel()->setText(row.detail);
  cell->setSelectionStyle(row.isEntry ? UITableViewCellSelectionStyleBlue
                                      : UITableViewCellSelectionStyleNone);
  cell->setAccessoryType(row.checkmark ? UITableViewCellAccessoryCheckmark
                                       : UITableViewCellAccessoryNone);
  return cell;
}

void LumisnapBundleViewController::didSelectRowAtIndexPath(TableRef tableView,
                                                           const NSIndexPath& indexPath) {
  tableView->deselectRowAtIndexPath(indexPath, true);
  const int row = indexPath.row();
  if (row < 0 || static_cast<std::size_t>(row) >= bundleArray_.size()) return;
  const plist::Value entry = bundleArray_[static_cast<std::size_t>(row)];
  kg::shared::updateExistingMainSettings(
      [&entry](plist::Dictionary& settings) { kg::prefs::chooseCameraBundle(settings, entry); });
  tableView->reloadData();
  postReloadSettings();
}

UITableViewCellEditingStyle LumisnapBundleViewController::editingStyleForRowAtIndexPath(
    TableRef, const NSIndexPath& indexPath) {
  return toTableStyle(
      kg::prefs::cameraBundleEditingStyle(bundleArray_.size(), editingTable(), indexPath.row()));
}

std::string LumisnapBundleViewController::titleForDeleteConfirmationButtonForRowAtIndexPath(
    TableRef, const NSIndexPath&) {
  return NSLocalizedString("remove");
}

void LumisnapBundleViewController::commitEditingStyle(TableRef, UITableViewCellEditingStyle style,
                                                      const NSIndexPath& indexPath) {
  const int row = indexPath.row();
  switch (kg::prefs::cameraBundleCommit(bundleArray_.size(), editingTable(), fromTableStyle(style),
                                        row)) {
    case CameraBundleCommit::Nothing:
      return;
    case CameraBundleCommit::RestoreDefault:
      bundleArray_.push_back(kg::prefs::defaultCameraBundleEntry());
      kg::shared::writeCameraBundleList(bundleArray_);
      reloadLocalData();
      return;
    case CameraBundleCommit::Add:
      navigationItem()->rightBarButtonItem()->setEnabled(true);
      addCameraBundle();
      break;
    case CameraBundleCommit::DeleteStored:
      navigationItem()->rightBarButtonItem()->setEnabled(true);
      bundleArray_ = kg::shared::readCameraBundleList();
      if (kg::prefs::removeCameraBundlesEqualTo(bundleArray_, row)) {
        kg::shared::writeCameraBundleList(bundleArray_);
      }
      break;
    case CameraBundleCommit::DeleteLocal:
      navigationItem()->rightBarButtonItem()->setEnabled(true);
      kg::prefs::removeCameraBundlesEqualTo(bundleArray_, row);
      break;
  }
  reloadTableSoon();
}

bool LumisnapBundleViewController::canMoveRowAtIndexPath(TableRef, const NSIndexPath& indexPath) {
  return kg::prefs::cameraBundleRowMoves(bundleArray_.size(), editingTable(), indexPath.row());
}

void LumisnapBundleViewController::moveRowAtIndexPath(TableRef, const NSIndexPath& from,
                                                      const NSIndexPath& toIndexPath) {
  if (!kg::prefs::moveCameraBundle(bundleArray_, editingTable(), from.row(), toIndexPath.row())) {
    return;
  }
  kg::shared::writeCameraBundleList(bundleArray_);
  reloadLocalData();
}

NSIndexPath LumisnapBundleViewController::targetIndexPathForMoveFromRowAtIndexPath(
    TableRef, const NSIndexPath& from, const NSIndexPath& toProposedIndexPath) {
  return NSIndexPath::indexPathForRow(
      kg::prefs::cameraBundleMoveTarget(bundleArray_.size(), editingTable(), from.row(),
                                        toProposedIndexPath.row()),
      toProposedIndexPath.section());
}

#include "PluginOrderManagerViewController.h"

#include <CoreFoundation/notify.h>
#include <Foundation/NSBundle.h>
#include <Foundation/NSFileManager.h>
#include <Foundation/NSLog.h>
#include <Foundation/NSRunLoop.h>
#include <KGDeviceFiles/PlistFile.h>
#include <Shared/Notifications.h>
#include <Shared/Paths.h>
#include <Shared/PluginLists.h>
#include <Shared/PluginNames.h>
#include <Shared/Settings.h>
#include <UIKit/UIBarButtonItem.h>
#include <UIKit/UIImage.h>
#include <UIKit/UINavigationBar.h>

#include "logic/PluginOrder.h"

namespace {

using kg::prefs::kDisabledPluginsSection;
using kg::prefs::kEnabledPluginsSection;

// The stored lists as every reader repairs them; while registration has yet
// to build them, as they are, and a missing order table stays missing.
kg::prefs::PluginLists readPluginLists(const kg::shared::PluginListLocks* held) {
  auto repaired =
      held ? kg::shared::readRepairedPluginLists(*held) : kg::shared::readRepairedPluginLists();
  if (repaired) return {repaired->enabled, repaired->disabled, repaired->orderTable};
  kg::prefs::PluginLists lists;
  lists.enabled = kg::prefs::pluginNames(kg::shared::readEnabledList());
  lists.disabled = kg::prefs::pluginNames(kg::shared::readDisabledList());
  if (NSFileManager::defaultManager().fileExistsAtPath(kg::shared::kOrderTablePath)) {
    lists.orderTable = kg::shared::readOrderTable();
  }
  return lists;
}

std::shared_ptr<UIImage> pluginIcon(const std::string& name) {
  // Names come from the shared lists: none may lead outside the Plugins folder.
  if (!kg::shared::namesPluginsFolderEntry(name)) return nullptr;
  const auto folder =
      NSStringWithFormat(kg::shared::kPrefsPluginsFolderFormat, kg::shared::kSupportFolder);
  return UIImage::imageWithContentsOfFile(
      NSStringWithFormat("%@/%@.bundle/icon.png", folder, name));
}

}  // namespace

void PluginOrderManagerViewController::viewDidLoad() {
  UITableViewController::viewDidLoad();
  setTitle(NSLocalizedString("Plugin Order"));
  tableView()->setAllowsSelectionDuringEditing(true);
  setEditing(true, false);
  navigationItem()->setRightBarButtonItem(UIBarButtonItem::initWithTitle(
      "Reset", UIBarButtonItemStyleDone, sharedAs<PluginOrderManagerViewController>(),
      &PluginOrderManagerViewController::resetPluginOrder));
  reloadLocalData();
}

void PluginOrderManagerViewController::reloadLocalData() {
  auto lists = readPluginLists(nullptr);
  pluginArray_ = std::move(lists.enabled);
  pluginDisabledArray_ = std::move(lists.disabled);
  auto table = tableView();
  kg::performAfterDelay(0, [table] { table->reloadData(); });
  notify_post(kg::shared::kReloadSettingsNotification);
}

void PluginOrderManagerViewController::updateLivePluginOrder() {
  plist::updateFile(kg::shared::kOrderTablePath, [&](std::optional<plist::Value>& file) {
    auto* table = file ? file->asDictionary() : nullptr;
    if (!table) return false;
    kg::prefs::renumber(*table, pluginArray_);
    return true;
  });
}

void PluginOrderManagerViewController::moveRowAtIndexPath(TableRef, const NSIndexPath& from,
                                                          const NSIndexPath& to) {
  {
    kg::shared::PluginListLocks locks;
    auto lists = readPluginLists(&locks);
    // A drop on rows that no longer match the files (the assistant registered
    // a plugin meanwhile) would write the newcomer away; the reload below
    // shows the lists as they are instead.
    if (lists.enabled == pluginArray_ && lists.disabled == pluginDisabledArray_) {
      const auto changed =
          kg::prefs::applyDrop(lists, {from.section(), from.row()}, {to.section(), to.row()});
      kg::shared::writePluginLists(
          {lists.enabled, lists.disabled, lists.orderTable.value_or(plist::Dictionary{})},
          {changed.enabled, changed.disabled, changed.orderTable}, locks);
    }
  }
  reloadLocalData();
  performSelector(sharedAs<PluginOrderManagerViewController>(),
                  &PluginOrderManagerViewController::updateLivePluginOrder, 0);
}

void PluginOrderManagerViewController::resetPluginOrder() {
  auto alert = UIAlertView::initWithTitle(
      "Reset Plugin Order?",
      "This is only recommended if you are missing Plugins or want to return them to their "
      "default positions.",
      sharedAs<PluginOrderManagerViewController>(), "Cancel", {"Reset Plugins"});
  alert->setTag(0);
  alert->show();
}

void PluginOrderManagerViewController::alertView(const std::shared_ptr<UIAlertView>&,
                                                 int buttonIndex) {
  if (buttonIndex != 1) return;
  auto& files = NSFileManager::defaultManager();
  for (const char* path :
       {kg::shared::kOrderTablePath, kg::shared::kEnabledListPath, kg::shared::kDisabledListPath}) {
    files.removeItemAtPath(path, nullptr);
  }
  notify_post(kg::shared::kRegisterPluginsNotification);
  reloadLocalData();
}

int PluginOrderManagerViewController::numberOfSectionsInTableView(TableRef) {
  return 2;
}

int PluginOrderManagerViewController::numberOfRowsInSection(TableRef, int section) {
  if (section == kEnabledPluginsSection) return static_cast<int>(pluginArray_.size());
  if (section == kDisabledPluginsSection) return static_cast<int>(pluginDisabledArray_.size());
  return 0;
}

std::string PluginOrderManagerViewController::titleForHeaderInSection(TableRef, int section) {
  return section == kEnabledPluginsSection ? "Enable Plugins" : "Disable Plugins";
}

std::string PluginOrderManagerViewController::titleForFooterInSection(TableRef, int section) {
  return section == kDisabledPluginsSection
             ? "New plugins are disabled by default when first installed."
             : "";
}

std::shared_ptr<UITableViewCell> PluginOrderManagerViewController::cellForRowAtIndexPath(
    TableRef tableView, const NSIndexPath& indexPath) {
  auto cell = tableView->dequeueReusableCellWithIdentifier("Cell");
  if (!cell) {
    cell = std::make_shared<UITableViewCell>();
    cell->initWithStyle(UITableViewCellStyleSubtitle, "Cell");
  }
  const auto& names =
      indexPath.section() == kEnabledPluginsSection ? pluginArray_ : pluginDisabledArray_;
  const auto row = static_cast<std::size_t>(indexPath.row());
  const std::string name = row < names.size() ? names[row] : "";
  cell->textLabel()->setText(name);
  cell->imageView()->setImage(pluginIcon(name));
  cell->setSelectionStyle(UITableViewCellSelectionStyleNone);
  return cell;
}

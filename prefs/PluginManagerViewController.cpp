#include "PluginManagerViewController.h"

#include <Foundation/NSBundle.h>
#include <Shared/Settings.h>
#include <UIKit/UIBarButtonItem.h>
#include <UIKit/UIDevice.h>
#include <UIKit/UINavigationController.h>

#include "LumisnapBundleViewController.h"
#include "LumisnapModeViewController.h"
#include "PluginOrderManagerViewController.h"
#include "PluginPreferencesRootController.h"
#include "Screens.h"
#include "TestPluginViewController.h"
#include "WebViewController.h"
#include "logic/PluginManagerTable.h"

using kg::prefs::PluginManagerScreen;

void PluginManagerViewController::viewDidLoad() {
  UITableViewController::viewDidLoad();
  setTitle(NSLocalizedString("Plugin Manager"));
  navigationItem()->setBackBarButtonItem(
      UIBarButtonItem::initWithTitle(NSLocalizedString("Plugins"), UIBarButtonItemStylePlain));
  if (UIDevice::currentDevice()->userInterfaceIdiom() != UIUserInterfaceIdiomPad) {
    navigationItem()->setRightBarButtonItem(UIBarButtonItem::initWithTitle(
        "Test", UIBarButtonItemStyleDone, sharedAs<PluginManagerViewController>(),
        &PluginManagerViewController::testPageOrdering));
  }
}

void PluginManagerViewController::viewWillAppear(bool animated) {
  // The rows of this pass show one reading of the settings, taken as the
  // screen appears; rows made later read the file afresh.
  rowsSettings_ = kg::shared::sharedMainSettings();
  // On the first appearance the superclass has just loaded the rows.
  const bool shownBefore = shownBefore_;
  shownBefore_ = true;
  UITableViewController::viewWillAppear(animated);
  if (shownBefore) tableView()->reloadData();
  rowsSettings_.reset();
}

void PluginManagerViewController::testPageOrdering() {
  if (auto navigation = navigationController()) {
    navigation->pushViewController(kg::plainInit<TestPluginViewController>(), true);
  }
}

int PluginManagerViewController::numberOfSectionsInTableView(TableRef) {
  return kg::prefs::pluginManagerSectionCount();
}

int PluginManagerViewController::numberOfRowsInSection(TableRef, int section) {
  return kg::prefs::pluginManagerRowCount(section);
}

std::string PluginManagerViewController::titleForHeaderInSection(TableRef, int section) {
  return kg::prefs::pluginManagerHeader(section);
}

std::shared_ptr<UITableViewCell> PluginManagerViewController::cellForRowAtIndexPath(
    TableRef tableView, const NSIndexPath& indexPath) {
  auto cell = tableView->dequeueReusableCellWithIdentifier("Cell");
  if (!cell) {
    cell = std::make_shared<UITableViewCell>();
    cell->initWithStyle(UITableViewCellStyleValue1, "Cell");
  }
  const auto settings = rowsSettings_ ? rowsSettings_ : kg::shared::sharedMainSettings();
  auto row = kg::prefs::pluginManagerRow(indexPath.section(), indexPath.row(), *settings);
  cell->textLabel()->setText(NSLocalizedString(row.title));
  cell->detailTextLabel()->setText(row.detail);
  cell->setAccessoryType(UITableViewCellAccessoryDisclosureIndicator);
  return cell;
}

void PluginManagerViewController::didSelectRowAtIndexPath(TableRef, const NSIndexPath& indexPath) {
  // One line a screen.
  static const kg::prefs::ScreenMakers<PluginManagerScreen> screens = {
      {PluginManagerScreen::MorePlugins,
       [] { return WebViewController::initWithSiteType("more_plugins"); }},
      {PluginManagerScreen::PluginOrder,
       kg::prefs::groupedScreen<PluginOrderManagerViewController>},
      {PluginManagerScreen::CameraMode, kg::prefs::groupedScreen<LumisnapModeViewController>},
      {PluginManagerScreen::CameraApp, kg::prefs::groupedScreen<LumisnapBundleViewController>},
      {PluginManagerScreen::PluginPreferences,
       kg::prefs::groupedScreen<PluginPreferencesRootController>},
  };
  kg::prefs::pushScreen(
      *this, screens, kg::prefs::pluginManagerRow(indexPath.section(), indexPath.row(), {}).opens);
}

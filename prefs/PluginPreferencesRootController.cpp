#include "PluginPreferencesRootController.h"

#include <Foundation/NSBundle.h>
#include <Foundation/NSUserDefaults.h>
#include <Shared/Keys.h>
#include <UIKit/UIBarButtonItem.h>
#include <UIKit/UIImage.h>
#include <UIKit/UINavigationController.h>

#include "PluginPreferencesListController.h"
#include "logic/PluginPreferences.h"

void PluginPreferencesRootController::viewDidLoad() {
  UITableViewController::viewDidLoad();
  setTitle(NSLocalizedString("Plugin Settings"));
  navigationItem()->setBackBarButtonItem(
      UIBarButtonItem::initWithTitle(NSLocalizedString("Plugins"), UIBarButtonItemStylePlain));
  settingsBundles_ = kg::prefs::pluginsWithSettings();
}

int PluginPreferencesRootController::numberOfSectionsInTableView(TableRef) {
  return static_cast<int>(settingsBundles_.size());
}

int PluginPreferencesRootController::numberOfRowsInSection(TableRef, int) {
  return 1;
}

std::shared_ptr<UITableViewCell> PluginPreferencesRootController::cellForRowAtIndexPath(
    TableRef tableView, const NSIndexPath& indexPath) {
  auto cell = tableView->dequeueReusableCellWithIdentifier("Cell");
  if (!cell) {
    cell = kg::initWith<UITableViewCell>(&UITableViewCell::initWithStyle,
                                         UITableViewCellStyleDefault, std::string("Cell"));
  }
  const std::string& name = settingsBundles_.at(indexPath.section());
  cell->setAccessoryType(UITableViewCellAccessoryDisclosureIndicator);
  cell->textLabel()->setText(name);
  auto icon = kg::prefs::pluginIconPath(name);
  cell->imageView()->setImage(icon ? UIImage::imageWithContentsOfFile(*icon) : nullptr);
  return cell;
}

void PluginPreferencesRootController::didSelectRowAtIndexPath(TableRef,
                                                              const NSIndexPath& indexPath) {
  auto& defaults = NSUserDefaults::standardUserDefaults();
  defaults.setObject(settingsBundles_.at(indexPath.section()),
                     kg::shared::kKestrelgateWorkingPlugin);
  defaults.synchronize();
  auto page = kg::initWith<PluginPreferencesListController>(
      &PluginPreferencesListController::initForContentSize, view()->frame().size);
  if (auto navigation = navigationController(); navigation && page) {
    navigation->pushViewController(page, true);
  }
}

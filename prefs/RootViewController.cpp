#include "RootViewController.h"

#include <CoreFoundation/notify.h>
#include <Foundation/NSBundle.h>
#include <Foundation/NSNotificationCenter.h>
#include <Shared/Notifications.h>
#include <Shared/Settings.h>
#include <UIKit/UIBarButtonItem.h>
#include <UIKit/UIColor.h>
#include <UIKit/UIFont.h>
#include <UIKit/UINavigationController.h>

#include "AboutViewController.h"
#include "PluginManagerViewController.h"
#include "Screens.h"
#include "ThemeBrowserViewController.h"
#include "logic/RootTable.h"

using kg::prefs::RootRow;
using kg::prefs::RootScreen;

void RootViewController::viewDidLoad() {
  UITableViewController::viewDidLoad();
  setTitle(NSLocalizedString("Kestrelgate Pro"));
  std::weak_ptr<UITableView> table = tableView();
  NSNotificationCenter::defaultCenter().addObserver(kg::shared::kUpdateTablesNotification, [table] {
    if (auto t = table.lock()) t->reloadData();
  });
  navigationItem()->setBackBarButtonItem(
      UIBarButtonItem::initWithTitle(NSLocalizedString("Back"), UIBarButtonItemStylePlain));

  cellBadge = kg::initWithFrame<UILabel>(CGRectMake(0, 0, 50, 25));
  cellBadge->setTextColor(UIColor::whiteColor());
  cellBadge->setBackgroundColor(UIColor::lightGrayColor());
  cellBadge->setFont(UIFont::boldSystemFontOfSize(15));
  cellBadge->setTextAlignment(UITextAlignmentCenter);
  cellBadge->setClipsToBounds(true);
  cellBadge->layer()->setCornerRadius(cellBadge->frame().size.height / 2);
  cellBadge->setShadowColor(UIColor::darkGrayColor());
  cellBadge->setShadowOffset(CGSizeMake(1, 1));

  auto self = sharedAs<RootViewController>();
  for (int tag = 0; tag < kg::prefs::kRootSwitchCount; ++tag) {
    auto control = kg::initWithFrame<UISwitch>(CGRectZero);
    control->setTag(tag);
    control->addTarget(self, &RootViewController::switchAction, UIControlEventValueChanged);
    switches_[static_cast<size_t>(tag)] = control;
  }
  switches_[kg::prefs::kEnableSwitchTag]->setAlternateColors(true);
}

void RootViewController::viewWillAppear(bool animated) {
  // On the first appearance the superclass has just loaded the rows.
  const bool shownBefore = shownBefore_;
  shownBefore_ = true;
  UITableViewController::viewWillAppear(animated);
  if (shownBefore) tableView()->reloadData();
}

int RootViewController::numberOfSectionsInTableView(TableRef) {
  return kg::prefs::rootSectionCount();
}

int RootViewController::numberOfRowsInSection(TableRef, int section) {
  return kg::prefs::rootRowCount(section);
}

std::string RootViewController::titleForFooterInSection(TableRef, int section) {
  return kg::prefs::rootFooter(section);
}

std::shared_ptr<UITableViewCell> RootViewController::cellForRowAtIndexPath(
    TableRef tableView, const NSIndexPath& indexPath) {
  RootRow row =
      kg::prefs::rootRow(indexPath.section(), indexPath.row(), kg::shared::readMainSettings(),
                         kg::prefs::pluginsFolderEntryCount);
  auto cell = std::make_shared<UITableViewCell>();
  cell->initWithStyle(UITableViewCellStyleValue1, "Cell");
  cell->textLabel()->setText(NSLocalizedString(row.title));
  cell->detailTextLabel()->setText(row.detail);
  if (!row.highlights) cell->setSelectionStyle(UITableViewCellSelectionStyleNone);
  if (row.disclosure) cell->setAccessoryType(UITableViewCellAccessoryDisclosureIndicator);
  if (row.switchTag >= 0) {
    const auto& control = switches_[static_cast<size_t>(row.switchTag)];
    control->setOn(row.switchOn);
    cell->setAccessoryView(control);
  }
  if (row.badge) {
    cellBadge->setText(*row.badge);
    // Just left of the disclosure indicator: 85 points from a phone's table edge, and as
    // far from the row's end where a tablet's rows stand farther in.
    const double rowWidth = tableView->rectForRowAtIndexPath(indexPath).size.width;
    cellBadge->setFrame(CGRectMake(rowWidth - 65, tableView->rowHeight() / 2 - 12.5, 40, 25));
    cell->contentView()->addSubview(cellBadge);
  }
  return cell;
}

void RootViewController::didSelectRowAtIndexPath(TableRef tableView, const NSIndexPath& indexPath) {
  tableView->deselectRowAtIndexPath(indexPath, true);
  // One line a screen.
  static const kg::prefs::ScreenMakers<RootScreen> screens = {
      {RootScreen::PluginManager, kg::prefs::groupedScreen<PluginManagerViewController>},
      {RootScreen::About, kg::plainInit<AboutViewController>},
      {RootScreen::ThemeBrowser, kg::prefs::groupedScreen<ThemeBrowserViewController>},
  };
  RootScreen opens =
      kg::prefs::rootRow(indexPath.section(), indexPath.row(), {}, [] { return 0; }).opens;
  kg::prefs::pushScreen(*this, screens, opens);
}

void RootViewController::switchAction(const id& sender) {
  auto control = std::dynamic_pointer_cast<UISwitch>(sender);
  if (!control) return;
  if (!kg::prefs::storeSwitch(control->tag(), control->isOn())) {
    // Not saved (the failure is logged): the switch shows what is stored.
    const char* key = kg::prefs::switchKeyForTag(control->tag());
    control->setOn(key && kg::shared::settingBool(key));
  }
  notify_post(kg::shared::kReloadSettingsNotification);
  NSNotificationCenter::defaultCenter().postNotificationName(kg::shared::kUpdateTablesNotification);
}

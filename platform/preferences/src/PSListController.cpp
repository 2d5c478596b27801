#include <Foundation/NSBundle.h>
#include <Foundation/NSLog.h>
#include <KGDeviceFiles/PlistFile.h>
#include <Preferences/PSListController.h>
#include <UIKit/UINavigationController.h>
#include <UIKit/UIScreen.h>

#include "PSListItemsController.h"
#include "PSTableCell.h"

bool PSListController::init() {
  return initForContentSize(UIScreen::mainScreen()->applicationFrame().size);
}

bool PSListController::initForContentSize(const CGSize& size) {
  if (!initWithStyle(UITableViewStyleGrouped)) return false;
  contentSize_ = size;
  return true;
}

std::shared_ptr<NSBundle> PSListController::bundle() {
  return NSBundle::mainBundle();
}

const Specifiers& PSListController::specifiers() {
  if (!specifiers_) specifiers_.emplace();
  return *specifiers_;
}

void PSListController::setSpecifiers(Specifiers specifiers) {
  specifiers_ = std::move(specifiers);
  sections_.reset();
  if (isViewLoaded()) tableView()->reloadData();
}

Specifiers PSListController::loadSpecifiersFromPlistName(
    std::string_view name, const std::weak_ptr<PSListController>& target) {
  auto from = bundle();
  auto path = from ? from->pathForResource(name, "plist") : std::nullopt;
  auto list = path ? plist::readFile(*path) : std::nullopt;
  auto rows = kg::preferences::specifiersFromList(list ? &*list : nullptr, target);
  if (rows.empty()) {
    NSLog("Preferences: no rows in %@.plist of %@", name, from ? from->bundlePath() : "");
  }
  return rows;
}

void PSListController::reloadSpecifiers() {
  specifiers_.reset();
  sections_.reset();
  if (isViewLoaded()) tableView()->reloadData();
}

void PSListController::setSpecifier(std::shared_ptr<PSSpecifier> specifier) {
  specifier_ = std::move(specifier);
  if (specifier_) setTitle(specifier_->name());
}

std::optional<plist::Value> PSListController::readPreferenceValue(
    const std::shared_ptr<PSSpecifier>& specifier) {
  const plist::Value* path = specifier->propertyForKey(KGDefaultsPathKey);
  plist::Dictionary values;
  if (path && path->isString()) values = plist::readDictionary(*path->asString());
  return kg::preferences::shownValue(values, *specifier);
}

void PSListController::setPreferenceValue(std::optional<plist::Value> value,
                                          const std::shared_ptr<PSSpecifier>& specifier) {
  const plist::Value* path = specifier->propertyForKey(KGDefaultsPathKey);
  const std::string key = kg::preferences::keyOf(*specifier);
  if (!path || !path->isString() || key.empty()) return;
  auto stored = kg::preferences::storedValue(value, *specifier);
  plist::updateFile(*path->asString(), [&](std::optional<plist::Value>& file) {
    if (!file) file = plist::Dictionary{};
    // A file of another kind is not ours to replace.
    if (!file->isDictionary()) return false;
    auto& values = *file->asDictionary();
    if (stored) {
      values.insert_or_assign(key, *stored);
    } else if (auto found = values.find(key); found != values.end()) {
      values.erase(found);
    }
    return true;
  });
}

void PSListController::loadView() {
  UITableViewController::loadView();
  if (contentSize_.width > 0 && contentSize_.height > 0) {
    view()->setFrame(CGRectMake(0, 0, contentSize_.width, contentSize_.height));
  }
}

void PSListController::viewWillAppear(bool animated) {
  UITableViewController::viewWillAppear(animated);
  tableView()->reloadData();
}

void PSListController::viewWillDisappear(bool animated) {
  UITableViewController::viewWillDisappear(animated);
  for (const auto& cell : tableView()->visibleCells()) {
    auto row = std::dynamic_pointer_cast<PSTableCell>(cell);
    if (auto field = row ? row->textField() : nullptr; field && field->isFirstResponder()) {
      field->resignFirstResponder();
    }
  }
}

const std::vector<PSListController::Section>& PSListController::sections() {
  if (sections_) return *sections_;
  std::vector<Section> built;
  for (const auto& row : specifiers()) {
    if (row->cellType() == PSGroupCell) {
      built.push_back({row, {}});
    } else {
      if (built.empty()) built.push_back({nullptr, {}});
      built.back().rows.push_back(row);
    }
  }
  sections_ = std::move(built);
  return *sections_;
}

std::shared_ptr<PSListController> PSListController::targetOf(const PSSpecifier& specifier) {
  if (auto target = specifier.target()) return target;
  return sharedAs<PSListController>();
}

std::shared_ptr<PSSpecifier> PSListController::specifierAtIndexPath(const NSIndexPath& indexPath) {
  const auto& all = sections();
  if (indexPath.section() < 0 || indexPath.section() >= static_cast<int>(all.size())) {
    return nullptr;
  }
  const auto& rows = all[indexPath.section()].rows;
  if (indexPath.row() < 0 || indexPath.row() >= static_cast<int>(rows.size())) return nullptr;
  return rows[indexPath.row()];
}

int PSListController::numberOfSectionsInTableView(TableRef) {
  return static_cast<int>(sections().size());
}

int PSListController::numberOfRowsInSection(TableRef, int section) {
  const auto& all = sections();
  if (section < 0 || section >= static_cast<int>(all.size())) return 0;
  return static_cast<int>(all[section].rows.size());
}

std::shared_ptr<UITableViewCell> PSListController::cellForRowAtIndexPath(
    TableRef, const NSIndexPath& indexPath) {
  auto row = specifierAtIndexPath(indexPath);
  if (!row) return nullptr;
  auto target = targetOf(*row);
  return PSTableCell::cellForSpecifier(row, target, target->readPreferenceValue(row));
}

std::string PSListController::titleForHeaderInSection(TableRef, int section) {
  const auto& all = sections();
  if (section < 0 || section >= static_cast<int>(all.size()) || !all[section].group) return "";
  return all[section].group->name();
}

std::string PSListController::titleForFooterInSection(TableRef, int section) {
  const auto& all = sections();
  if (section < 0 || section >= static_cast<int>(all.size()) || !all[section].group) return "";
  const plist::Value* footer = all[section].group->propertyForKey(PSFooterTextGroupKey);
  return footer ? footer->stringValue().value_or("") : "";
}

std::optional<NSIndexPath> PSListController::willSelectRowAtIndexPath(
    TableRef, const NSIndexPath& indexPath) {
  auto row = specifierAtIndexPath(indexPath);
  if (!row) return std::nullopt;
  if (row->cellType() == PSLinkListCell || row->cellType() == PSEditTextCell) return indexPath;
  return std::nullopt;
}

void PSListController::didSelectRowAtIndexPath(TableRef tableView, const NSIndexPath& indexPath) {
  auto row = specifierAtIndexPath(indexPath);
  if (!row) return;
  tableView->deselectRowAtIndexPath(indexPath, false);
  if (row->cellType() == PSEditTextCell) {
    auto cell = std::dynamic_pointer_cast<PSTableCell>(tableView->cellForRowAtIndexPath(indexPath));
    if (auto field = cell ? cell->textField() : nullptr) field->becomeFirstResponder();
    return;
  }
  auto choices = kg::initWith<PSListItemsController>(&PSListItemsController::initWithSpecifier, row,
                                                     targetOf(*row));
  if (auto navigation = navigationController(); navigation && choices) {
    navigation->pushViewController(choices, true);
  }
}

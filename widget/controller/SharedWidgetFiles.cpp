#include "SharedWidgetFiles.h"

#include <Foundation/NSFileManager.h>
#include <Foundation/NSLog.h>
#include <Shared/Keys.h>
#include <Shared/Paths.h>
#include <Shared/PluginLists.h>
#include <Shared/PluginNames.h>
#include <Shared/Settings.h>

namespace kg::widget {

std::vector<std::string> readEnabledNames() {
  std::vector<std::string> names;
  for (const auto& element : kg::shared::readEnabledList()) {
    names.push_back(element.stringValue().value_or(""));
  }
  return names;
}

const plist::Dictionary& SharedWidgetFiles::settings() {
  if (!settings_) settings_ = kg::shared::sharedMainSettings();
  return *settings_;
}

bool SharedWidgetFiles::widgetEnabled() {
  return plist::boolForKey(settings(), kg::shared::kKestrelgateEnableWidget);
}

bool SharedWidgetFiles::useBackground() {
  return plist::boolForKey(settings(), kg::shared::kKestrelgateUseBackground);
}

bool SharedWidgetFiles::bounceEffect() {
  return plist::boolForKey(settings(), kg::shared::kKestrelgateBounceEffect);
}

bool SharedWidgetFiles::showPageDots() {
  return plist::boolForKey(settings(), kg::shared::kKestrelgateShowPageDotIndicators);
}

const kg::shared::PluginLists* SharedWidgetFiles::repairedLists() {
  if (!listsRead_) {
    listsRead_ = true;
    lists_ = kg::shared::readRepairedPluginLists(&entries_.emplace());
    if (!lists_) entries_.reset();
    if (lists_) order_ = std::make_shared<const plist::Dictionary>(lists_->orderTable);
  }
  return lists_ ? &*lists_ : nullptr;
}

std::vector<std::string> SharedWidgetFiles::enabledList() {
  if (const auto* lists = repairedLists()) return lists->enabled;
  if (!enabled_) enabled_ = readEnabledNames();
  return *enabled_;
}

std::function<int(const std::string&)> SharedWidgetFiles::orderTable() {
  repairedLists();
  if (!order_) order_ = kg::shared::sharedOrderTable();
  return
      [table = order_](const std::string& name) { return kg::shared::pageNumberFor(*table, name); };
}

std::vector<std::string> SharedWidgetFiles::pluginsFolderEntries() {
  if (!entries_) {
    entries_ =
        NSFileManager::defaultManager().contentsOfDirectoryAtPath(kg::shared::pluginsFolder());
  }
  return *entries_;
}

}  // namespace kg::widget

#include "Registration.h"

#include <Foundation/NSFileManager.h>
#include <Foundation/NSLog.h>
#include <KGDeviceFiles/PlistFile.h>
#include <Shared/Paths.h>
#include <Shared/PluginLists.h>
#include <Shared/PluginNames.h>
#include <Shared/Settings.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace kg::assistant {

namespace {

std::vector<std::string> pluginsFolderListing() {
  return NSFileManager::defaultManager().contentsOfDirectoryAtPath(shared::pluginsFolder());
}

// Every bundle present becomes enabled, numbered in listing order.
void buildFirstLists() {
  plist::Array enabled;
  plist::Dictionary orderTable;
  std::int64_t counter = 0;
  for (const auto& entry : pluginsFolderListing()) {
    if (!shared::isBundleEntry(entry)) continue;
    auto name = shared::pluginNameFromEntry(entry);
    enabled.emplace_back(name);
    orderTable.insert_or_assign(name, plist::Value(counter));
    ++counter;
  }
  shared::writeEnabledList(enabled);
  shared::writeOrderTable(orderTable);
}

// Each name's first position in a list.
std::unordered_map<std::string, std::size_t> positions(const std::vector<std::string>& list) {
  std::unordered_map<std::string, std::size_t> found;
  for (std::size_t i = 0; i < list.size(); ++i) found.emplace(list[i], i);
  return found;
}

std::vector<std::string> stringsOf(const plist::Array& list) {
  std::vector<std::string> names;
  for (const auto& element : list) {
    if (const auto* name = element.asString()) names.push_back(*name);
  }
  return names;
}

}  // namespace

void registerPlugins() {
  auto& fileManager = NSFileManager::defaultManager();
  if (!fileManager.fileExistsAtPath(shared::kDisabledListPath)) shared::writeDisabledList({});
  if (!fileManager.fileExistsAtPath(shared::kEnabledListPath)) buildFirstLists();

  // Other writers of the system wait while the lists change.
  shared::PluginListLocks locks;
  // Lists that a cut-off writer left disagreeing are repaired first; with no
  // order table they are taken as they are.
  auto lists = shared::readRepairedPluginLists(locks);
  if (!lists) {
    lists = shared::PluginLists{shared::enabledPluginNames(), stringsOf(shared::readDisabledList()),
                                shared::readOrderTable()};
  }

  std::vector<std::string> presentNames;
  for (const auto& entry : pluginsFolderListing()) {
    presentNames.push_back(shared::pluginNameFromEntry(entry));
  }
  auto isKnown = [&](const std::string& name) {
    return plist::valueForKey(lists->orderTable, name) != nullptr;
  };
  // Beyond the counts, any present name the order table lacks is new: a
  // plugin swapped for another is registered too.
  bool anyUnknown = std::any_of(presentNames.begin(), presentNames.end(), [&](const auto& name) {
    return !isKnown(name) && name != shared::kDSStoreEntry;
  });
  if (presentNames.size() <= lists->orderTable.size() && !anyUnknown) {
    NSLog("No new plugins.");
    return;
  }

  const auto known = lists->orderTable;
  const auto enabledPages = positions(lists->enabled);
  auto disabledPages = positions(lists->disabled);
  shared::PluginListFiles changed;
  // The first new plugin gets the number of the last enabled page.
  auto nextNumber = static_cast<std::int64_t>(lists->enabled.size()) - 1;
  for (const auto& name : presentNames) {
    if (plist::valueForKey(known, name)) {
      NSLog("%@ Plugin already loaded.", name);
    } else if (name == shared::kDSStoreEntry) {
      ++nextNumber;
    } else if (auto page = enabledPages.find(name); page != enabledPages.end()) {
      // An enabled plugin the order table lost (an unreadable table) stays
      // enabled, on its own page.
      lists->orderTable.insert_or_assign(name,
                                         plist::Value(static_cast<std::int64_t>(page->second)));
      changed.orderTable = true;
    } else if (disabledPages.count(name)) {
      lists->orderTable.insert_or_assign(name, plist::Value(nextNumber));
      changed.orderTable = true;
      ++nextNumber;
    } else {
      lists->orderTable.insert_or_assign(name, plist::Value(nextNumber));
      changed.orderTable = true;
      disabledPages.emplace(name, lists->disabled.size());
      lists->disabled.push_back(name);
      changed.disabled = true;
      NSLog("Adding Disabled: %@", name);
      ++nextNumber;
    }
  }
  shared::writePluginLists(*lists, changed, locks);
}

}  // namespace kg::assistant

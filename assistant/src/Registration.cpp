#include "Registration.h"

#include <Foundation/NSFileManager.h>
#include <Foundation/NSLog.h>
#include <KGFoundation/PlistFile.h>
#include <Shared/Paths.h>
#include <Shared/PluginNames.h>
#include <Shared/Settings.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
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

// Each string element's first position in a list.
std::unordered_map<std::string, std::size_t> positions(const plist::Array& list) {
  std::unordered_map<std::string, std::size_t> found;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (const auto* name = list[i].asString()) found.emplace(*name, i);
  }
  return found;
}

}  // namespace

void registerPlugins() {
  auto& fileManager = NSFileManager::defaultManager();
  if (!fileManager.fileExistsAtPath(shared::kDisabledListPath)) shared::writeDisabledList({});
  if (!fileManager.fileExistsAtPath(shared::kEnabledListPath)) buildFirstLists();

  std::vector<std::string> presentNames;
  for (const auto& entry : pluginsFolderListing()) {
    presentNames.push_back(shared::pluginNameFromEntry(entry));
  }
  std::unordered_set<std::string> knownNames;
  for (const auto& [name, number] : shared::readOrderTable()) knownNames.insert(name);
  auto isKnown = [&](const std::string& name) { return knownNames.count(name) > 0; };
  // Beyond the counts, any present name the order table lacks is new: a
  // plugin swapped for another is registered too.
  bool anyUnknown = std::any_of(presentNames.begin(), presentNames.end(), [&](const auto& name) {
    return !isKnown(name) && name != shared::kDSStoreEntry;
  });
  if (presentNames.size() <= knownNames.size() && !anyUnknown) {
    NSLog("No new plugins.");
    return;
  }

  // Other writers of the system wait while the lists change in steps.
  plist::FileLock orderTableLock(shared::kOrderTablePath);
  plist::FileLock disabledListLock(shared::kDisabledListPath);
  const auto enabled = shared::readEnabledList();
  auto orderTable = shared::readOrderTable();
  auto disabled = shared::readDisabledList();
  const auto enabledPages = positions(enabled);
  auto disabledPages = positions(disabled);
  const auto disabledBefore = disabled.size();
  bool tableChanged = false;
  // The first new plugin gets the number of the last enabled page.
  auto nextNumber = static_cast<std::int64_t>(enabled.size()) - 1;
  for (const auto& name : presentNames) {
    if (isKnown(name)) {
      NSLog("%@ Plugin already loaded.", name);
    } else if (name == shared::kDSStoreEntry) {
      ++nextNumber;
    } else if (auto page = enabledPages.find(name); page != enabledPages.end()) {
      // An enabled plugin the order table lost (an unreadable table) stays
      // enabled, on its own page.
      orderTable.insert_or_assign(name, plist::Value(static_cast<std::int64_t>(page->second)));
      tableChanged = true;
    } else if (disabledPages.count(name)) {
      orderTable.insert_or_assign(name, plist::Value(nextNumber));
      tableChanged = true;
      ++nextNumber;
    } else {
      orderTable.insert_or_assign(name, plist::Value(nextNumber));
      tableChanged = true;
      disabledPages.emplace(name, disabled.size());
      disabled.emplace_back(name);
      NSLog("Adding Disabled: %@", name);
      ++nextNumber;
    }
  }
  // Each list is written once, the disabled list first: a run cut off between
  // the two leaves new names disabled but not in the table, which the next
  // run enters in the table without adding them again.
  if (disabled.size() != disabledBefore) shared::writeDisabledList(disabled);
  if (tableChanged) shared::writeOrderTable(orderTable);
}

}  // namespace kg::assistant

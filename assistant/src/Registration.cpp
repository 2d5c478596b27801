#include "Registration.h"

#include <Foundation/NSFileManager.h>
#include <Foundation/NSLog.h>
#include <Shared/Paths.h>
#include <Shared/PluginNames.h>
#include <Shared/Settings.h>

#include <algorithm>
#include <cstdint>
#include <string>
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

}  // namespace

void registerPlugins() {
  auto& fileManager = NSFileManager::defaultManager();
  if (!fileManager.fileExistsAtPath(shared::kDisabledListPath)) shared::writeDisabledList({});
  if (!fileManager.fileExistsAtPath(shared::kEnabledListPath)) buildFirstLists();

  std::vector<std::string> presentNames;
  for (const auto& entry : pluginsFolderListing()) {
    presentNames.push_back(shared::pluginNameFromEntry(entry));
  }
  std::vector<std::string> knownNames;
  for (const auto& [name, number] : shared::readOrderTable()) knownNames.push_back(name);

  auto isKnown = [&](const std::string& name) {
    return std::find(knownNames.begin(), knownNames.end(), name) != knownNames.end();
  };
  // Beyond the counts, any present name the order table lacks is new: a
  // plugin swapped for another is registered too.
  bool anyUnknown = std::any_of(presentNames.begin(), presentNames.end(), [&](const auto& name) {
    return !isKnown(name) && name != shared::kDSStoreEntry;
  });
  if (presentNames.size() <= knownNames.size() && !anyUnknown) {
    NSLog("No new plugins.");
    return;
  }

  const auto enabled = shared::readEnabledList();
  auto orderTable = shared::readOrderTable();
  auto disabled = shared::readDisabledList();
  auto indexIn = [](const plist::Array& list, const std::string& name) -> std::ptrdiff_t {
    auto it = std::find(list.begin(), list.end(), plist::Value(name));
    return it == list.end() ? -1 : it - list.begin();
  };
  // The first new plugin gets the number of the last enabled page.
  auto nextNumber = static_cast<std::int64_t>(enabled.size()) - 1;
  for (const auto& name : presentNames) {
    if (isKnown(name)) {
      NSLog("%@ Plugin already loaded.", name);
    } else if (name == shared::kDSStoreEntry) {
      ++nextNumber;
    } else if (auto page = indexIn(enabled, name); page >= 0) {
      // An enabled plugin the order table lost (an unreadable table) stays
      // enabled, on its own page.
      orderTable.insert_or_assign(name, plist::Value(static_cast<std::int64_t>(page)));
      shared::writeOrderTable(orderTable);
    } else if (indexIn(disabled, name) >= 0) {
      orderTable.insert_or_assign(name, plist::Value(nextNumber));
      shared::writeOrderTable(orderTable);
      ++nextNumber;
    } else {
      // Written as each plugin is found, so an interrupted run leaves both lists consistent.
      orderTable.insert_or_assign(name, plist::Value(nextNumber));
      shared::writeOrderTable(orderTable);
      disabled.emplace_back(name);
      NSLog("Adding Disabled: %@", name);
      shared::writeDisabledList(disabled);
      ++nextNumber;
    }
  }
}

}  // namespace kg::assistant

#include <Foundation/NSFileManager.h>
#include <Foundation/NSLog.h>
#include <KGDeviceFiles/FileIdentity.h>
#include <KGDeviceFiles/PlistFile.h>
#include <KGDeviceFiles/SafeFile.h>
#include <Shared/Paths.h>
#include <Shared/PluginLists.h>
#include <Shared/PluginNames.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <unordered_set>
#include <utility>

namespace kg::shared {

namespace {

// The whole change of a writer of several list files, kept until every one
// of them is written.
constexpr const char* kPendingChangePath =
    "/private/var/mobile/Library/Preferences/.com.thornbeck.kestrelgatepro.plugins.pending.plist";
constexpr const char* kEnabledKey = "Enabled";
constexpr const char* kDisabledKey = "Disabled";
constexpr const char* kOrderTableKey = "OrderTable";

// Drops later duplicates and names that are no Plugins folder entry.
bool keepFirstPlaces(std::vector<std::string>& list) {
  std::unordered_set<std::string> seen;
  auto kept = std::remove_if(list.begin(), list.end(), [&](const std::string& name) {
    return !namesPluginsFolderEntry(name) || !seen.insert(name).second;
  });
  bool changed = kept != list.end();
  list.erase(kept, list.end());
  return changed;
}

bool removeNames(std::vector<std::string>& list, const std::unordered_set<std::string>& names) {
  auto kept = std::remove_if(list.begin(), list.end(),
                             [&](const std::string& name) { return names.count(name) > 0; });
  bool changed = kept != list.end();
  list.erase(kept, list.end());
  return changed;
}

bool setNumber(plist::Dictionary& table, const std::string& name, std::int64_t number) {
  const auto* stored = plist::valueForKey(table, name);
  if (stored && stored->asInteger() == number) return false;
  table.insert_or_assign(name, plist::Value(number));
  return true;
}

std::vector<std::string> names(const plist::Array& list) {
  std::vector<std::string> found;
  for (const auto& element : list) {
    if (const auto* name = element.asString()) found.push_back(*name);
    // An element that is no text names no plugin; an empty name is dropped.
    else
      found.emplace_back();
  }
  return found;
}

plist::Array array(const std::vector<std::string>& names) {
  return plist::Array(names.begin(), names.end());
}

std::vector<std::string> presentNames(const std::vector<std::string>& entries) {
  std::vector<std::string> present;
  for (const auto& entry : entries) {
    if (entry != kDSStoreEntry) present.push_back(pluginNameFromEntry(entry));
  }
  return present;
}

using Identity = std::optional<FileIdentity>;

WrittenLast writtenLast(const Identity& enabled, const Identity& disabled) {
  auto modified = [](const Identity& identity) {
    return identity ? std::pair(identity->modified.tv_sec, identity->modified.tv_nsec)
                    : std::pair<time_t, long>(0, 0);
  };
  // Written in the same tick, the enabled list wins: its name stays shown.
  return modified(disabled) > modified(enabled) ? WrittenLast::Disabled : WrittenLast::Enabled;
}

// A failure is logged by the writer with its reason.
bool writeList(const char* path, const plist::Value& value) {
  return plist::writeFile(path, value, plist::Format::XML);
}

bool writeFiles(const PluginLists& lists, PluginListFiles files) {
  bool ok = true;
  // Each file is written even when another failed: the pending change is
  // then kept, and finished by the next reader.
  if (files.orderTable) ok = writeList(kOrderTablePath, plist::Value(lists.orderTable)) && ok;
  if (files.enabled) ok = writeList(kEnabledListPath, plist::Value(array(lists.enabled))) && ok;
  if (files.disabled) ok = writeList(kDisabledListPath, plist::Value(array(lists.disabled))) && ok;
  return ok;
}

// Writes what a writer cut off left recorded; true when there was any.
bool finishPendingChange() {
  auto pending = plist::readFile(kPendingChangePath);
  if (!pending) return false;
  const auto* change = pending->asDictionary();
  const auto* enabled = change ? plist::arrayForKey(*change, kEnabledKey) : nullptr;
  const auto* disabled = change ? plist::arrayForKey(*change, kDisabledKey) : nullptr;
  const auto* table = change ? plist::dictionaryForKey(*change, kOrderTableKey) : nullptr;
  PluginLists lists;
  PluginListFiles files{enabled != nullptr, disabled != nullptr, table != nullptr};
  if (enabled) lists.enabled = names(*enabled);
  if (disabled) lists.disabled = names(*disabled);
  if (table) lists.orderTable = *table;
  if (writeFiles(lists, files)) {
    NSFileManager::defaultManager().removeItemAtPath(kPendingChangePath, nullptr);
  }
  return true;
}

struct Reading {
  std::optional<PluginLists> lists;
  PluginListFiles repaired;
};

Reading readAndRepair(std::vector<std::string>* folderEntries) {
  // Looked at, not opened: this runs at every opening of the widget. One look
  // per list gives both its presence and its time, not the whole attributes,
  // which would look the owners' names up.
  auto enabled = currentIdentity(kEnabledListPath);
  if (!enabled || !currentIdentity(kOrderTablePath)) return {};
  auto disabled = currentIdentity(kDisabledListPath);
  Reading reading;
  reading.lists = PluginLists{names(plist::readArray(kEnabledListPath)),
                              names(plist::readArray(kDisabledListPath)),
                              plist::readDictionary(kOrderTablePath)};
  auto entries = NSFileManager::defaultManager().contentsOfDirectoryAtPath(pluginsFolder());
  reading.repaired =
      repairPluginLists(*reading.lists, presentNames(entries), writtenLast(enabled, disabled));
  if (folderEntries) *folderEntries = std::move(entries);
  return reading;
}

}  // namespace

PluginListFiles repairPluginLists(PluginLists& lists, const std::vector<std::string>& present,
                                  WrittenLast last) {
  PluginListFiles changed;
  changed.enabled = keepFirstPlaces(lists.enabled);
  changed.disabled = keepFirstPlaces(lists.disabled);

  std::unordered_set<std::string> enabled(lists.enabled.begin(), lists.enabled.end());
  std::unordered_set<std::string> disabled(lists.disabled.begin(), lists.disabled.end());
  if (last == WrittenLast::Enabled) {
    changed.disabled = removeNames(lists.disabled, enabled) || changed.disabled;
    for (const auto& name : enabled) disabled.erase(name);
  } else {
    changed.enabled = removeNames(lists.enabled, disabled) || changed.enabled;
    for (const auto& name : disabled) enabled.erase(name);
  }

  for (const auto& name : present) {
    if (!namesPluginsFolderEntry(name) || enabled.count(name) || disabled.count(name) ||
        !plist::valueForKey(lists.orderTable, name)) {
      continue;
    }
    lists.disabled.push_back(name);
    disabled.insert(name);
    changed.disabled = true;
  }

  for (std::size_t i = 0; i < lists.enabled.size(); ++i) {
    changed.orderTable =
        setNumber(lists.orderTable, lists.enabled[i], static_cast<std::int64_t>(i)) ||
        changed.orderTable;
  }
  for (const auto& name : lists.disabled) {
    if (plist::valueForKey(lists.orderTable, name)) continue;
    lists.orderTable.insert_or_assign(name, plist::Value(std::int64_t{kHiddenPageNumber}));
    changed.orderTable = true;
  }
  return changed;
}

PluginListLocks::PluginListLocks() : orderTable_(kOrderTablePath), disabled_(kDisabledListPath) {}

std::optional<PluginLists> readRepairedPluginLists(std::vector<std::string>* folderEntries) {
  if (!NSFileManager::defaultManager().fileExistsAtPath(kPendingChangePath)) {
    auto reading = readAndRepair(folderEntries);
    if (!reading.repaired.any()) return reading.lists;
  }
  PluginListLocks locks;
  return readRepairedPluginLists(locks, folderEntries);
}

std::optional<PluginLists> readRepairedPluginLists(const PluginListLocks&,
                                                   std::vector<std::string>* folderEntries) {
  finishPendingChange();
  auto reading = readAndRepair(folderEntries);
  if (reading.repaired.any()) {
    NSLog("The plugin lists disagreed (a write was cut off); they are repaired");
    writeFiles(*reading.lists, reading.repaired);
  }
  return reading.lists;
}

bool writePluginLists(const PluginLists& lists, PluginListFiles files, const PluginListLocks&) {
  if (!files.any()) return true;
  plist::Dictionary change;
  if (files.enabled) change.insert_or_assign(kEnabledKey, plist::Value(array(lists.enabled)));
  if (files.disabled) change.insert_or_assign(kDisabledKey, plist::Value(array(lists.disabled)));
  if (files.orderTable) change.insert_or_assign(kOrderTableKey, plist::Value(lists.orderTable));
  if (!writeList(kPendingChangePath, plist::Value(std::move(change)))) return false;
  if (!writeFiles(lists, files)) return false;
  NSFileManager::defaultManager().removeItemAtPath(kPendingChangePath, nullptr);
  return true;
}

}  // namespace kg::shared

#include "PluginOrder.h"

#include <Shared/PluginNames.h>

#include <algorithm>
#include <cstdint>

namespace kg::prefs {

namespace {

std::vector<std::string>* sectionList(PluginLists& lists, int section) {
  if (section == kEnabledPluginsSection) return &lists.enabled;
  if (section == kDisabledPluginsSection) return &lists.disabled;
  return nullptr;
}

void insertAt(std::vector<std::string>& list, int row, std::string name) {
  const auto at =
      std::clamp<std::size_t>(static_cast<std::size_t>(std::max(row, 0)), 0, list.size());
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::move(name));
}

void setPageNumber(PluginLists& lists, const std::string& name, std::int64_t number) {
  if (lists.orderTable) lists.orderTable->insert_or_assign(name, plist::Value(number));
}

}  // namespace

ChangedLists applyDrop(PluginLists& lists, ListPosition from, ListPosition to) {
  auto* source = sectionList(lists, from.section);
  auto* destination = sectionList(lists, to.section);
  if (!source || !destination || from.row < 0 ||
      static_cast<std::size_t>(from.row) >= source->size()) {
    return {};
  }
  std::string name = (*source)[static_cast<std::size_t>(from.row)];
  source->erase(source->begin() + from.row);

  ChangedLists changed;
  if (from.section == to.section) {
    insertAt(*source, to.row, std::move(name));
    (from.section == kEnabledPluginsSection ? changed.enabled : changed.disabled) = true;
  } else if (to.section == kDisabledPluginsSection) {
    insertAt(lists.disabled, to.row, name);
    setPageNumber(lists, name, shared::kHiddenPageNumber);
    changed = {true, true, lists.orderTable.has_value()};
  } else {
    insertAt(lists.enabled, 0, name);
    setPageNumber(lists, name, 0);
    changed = {true, true, lists.orderTable.has_value()};
  }
  return changed;
}

void renumber(plist::Dictionary& orderTable, const std::vector<std::string>& enabled) {
  for (std::size_t i = 0; i < enabled.size(); ++i) {
    orderTable.insert_or_assign(enabled[i], plist::Value(static_cast<std::int64_t>(i)));
  }
}

std::vector<std::string> pluginNames(const plist::Array& list) {
  std::vector<std::string> names;
  for (const auto& element : list) {
    if (const auto* name = element.asString()) names.push_back(*name);
  }
  return names;
}

plist::Array pluginList(const std::vector<std::string>& names) {
  return plist::Array(names.begin(), names.end());
}

}  // namespace kg::prefs

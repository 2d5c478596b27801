#include "logic/CameraBundleTable.h"

#include <Shared/Defaults.h>
#include <Shared/Keys.h>

#include <algorithm>

namespace kg::prefs {
namespace {

std::optional<std::string> entryText(const plist::Value& entry, const char* key) {
  const auto* fields = entry.asDictionary();
  return fields ? plist::stringForKey(*fields, key) : std::nullopt;
}

bool inRange(const plist::Array& entries, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < entries.size();
}

}  // namespace

plist::Value cameraBundleEntry(std::string app, std::string bundle) {
  return plist::Dictionary{{shared::kCameraEntryAppKey, std::move(app)},
                           {shared::kCameraEntryBundleKey, std::move(bundle)}};
}

plist::Value defaultCameraBundleEntry() {
  return cameraBundleEntry(shared::kDefaultCameraApp, shared::kDefaultCameraBundle);
}

int cameraBundleRowCount(const plist::Array& entries, bool editing) {
  if (entries.empty()) return 1;
  return static_cast<int>(entries.size()) + (editing ? 1 : 0);
}

CameraBundleRow cameraBundleRow(const plist::Array& entries, int row,
                                const std::optional<std::string>& chosenBundle) {
  if (entries.empty()) {
    return {kNoCameraBundlesText, kNoCameraBundlesDetail, false, false, false};
  }
  if (!inRange(entries, row)) {
    return {kNewCameraBundleText, "", false, false, true};
  }
  const plist::Value& entry = entries[static_cast<std::size_t>(row)];
  auto bundle = entryText(entry, shared::kCameraEntryBundleKey);
  return {entryText(entry, shared::kCameraEntryAppKey).value_or(""), bundle.value_or(""),
          bundle && chosenBundle && *bundle == *chosenBundle, true, false};
}

CameraBundleEditingStyle cameraBundleEditingStyle(std::size_t count, bool editing, int row) {
  if (!editing) return CameraBundleEditingStyle::None;
  return static_cast<std::size_t>(row) == count ? CameraBundleEditingStyle::Insert
                                                : CameraBundleEditingStyle::Delete;
}

bool cameraBundleRowMoves(std::size_t count, bool editing, int row) {
  return !(editing && static_cast<std::size_t>(row) == count);
}

int cameraBundleMoveTarget(std::size_t count, bool editing, int from, int proposed) {
  return editing && static_cast<std::size_t>(from) == count ? from : proposed;
}

CameraBundleCommit cameraBundleCommit(std::size_t count, bool editing,
                                      CameraBundleEditingStyle style, int row) {
  if (row < 0 || static_cast<std::size_t>(row) > count) return CameraBundleCommit::Nothing;
  if (count == 0) return CameraBundleCommit::RestoreDefault;
  switch (style) {
    case CameraBundleEditingStyle::Insert:
      return CameraBundleCommit::Add;
    case CameraBundleEditingStyle::Delete:
      if (static_cast<std::size_t>(row) == count) return CameraBundleCommit::Nothing;
      return editing ? CameraBundleCommit::DeleteStored : CameraBundleCommit::DeleteLocal;
    case CameraBundleEditingStyle::None:
      break;
  }
  return CameraBundleCommit::Nothing;
}

bool removeCameraBundlesEqualTo(plist::Array& entries, int index) {
  if (!inRange(entries, index)) return false;
  const plist::Value doomed = entries[static_cast<std::size_t>(index)];
  std::erase(entries, doomed);
  return true;
}

bool moveCameraBundle(plist::Array& entries, bool editing, int from, int to) {
  if (editing && static_cast<std::size_t>(to) == entries.size()) return false;
  if (!inRange(entries, from) || !inRange(entries, to)) return false;
  plist::Value moved = entries[static_cast<std::size_t>(from)];
  entries.erase(entries.begin() + from);
  entries.insert(entries.begin() + to, std::move(moved));
  return true;
}

void chooseCameraBundle(plist::Dictionary& settings, const plist::Value& entry) {
  auto set = [&settings](const char* key, std::optional<std::string> text) {
    if (text) {
      settings[key] = std::move(*text);
    } else {
      settings.erase(key);
    }
  };
  set(shared::kKestrelgateCameraApp, entryText(entry, shared::kCameraEntryAppKey));
  set(shared::kKestrelgateCameraBundle, entryText(entry, shared::kCameraEntryBundleKey));
}

std::optional<plist::Value> cameraBundleFromAnswer(bool ok, const std::optional<std::string>& app,
                                                   const std::optional<std::string>& bundle) {
  if (!ok || !app || !bundle || app->empty() || bundle->empty()) return std::nullopt;
  return cameraBundleEntry(*app, *bundle);
}

}  // namespace kg::prefs

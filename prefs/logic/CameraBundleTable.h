#pragma once
// The camera bundle screen as a table over its copy of the camera bundle
// list: n entries give n rows, plus the "New Camera Bundle" row while
// editing; an empty list shows the single "No Camera Bundles" row, whose
// insert control brings the default entry back. The row at index n, while
// editing, is always the one with the insert control.
#include <KGPropertyList/Plist.h>

#include <cstddef>
#include <optional>
#include <string>

namespace kg::prefs {

inline constexpr const char* kNoCameraBundlesText = "No Camera Bundles";
inline constexpr const char* kNoCameraBundlesDetail =
    "You need at least 1 Camera Bundle for Lumisnap.";
inline constexpr const char* kNewCameraBundleText = "New Camera Bundle";
inline constexpr const char* kAddCameraBundleTitle = "Add New Camera Bundle";

enum class CameraBundleEditingStyle { None, Delete, Insert };

struct CameraBundleRow {
  std::string text;
  std::string detail;
  bool checkmark = false;
  // False for the "No Camera Bundles" and "New Camera Bundle" rows.
  bool isEntry = true;
  // The text is a display text to look up in the string table.
  bool localized = false;
};

// "App" = app, "Bundle" = bundle.
plist::Value cameraBundleEntry(std::string app, std::string bundle);
// "Camera (Default)" with "com.apple.camera".
plist::Value defaultCameraBundleEntry();

int cameraBundleRowCount(const plist::Array& entries, bool editing);
// `chosenBundle` is kKestrelgateCameraBundle as stored: an entry whose
// "Bundle" equals it carries the checkmark. Past the entries: the
// "New Camera Bundle" row.
CameraBundleRow cameraBundleRow(const plist::Array& entries, int row,
                                const std::optional<std::string>& chosenBundle);
CameraBundleEditingStyle cameraBundleEditingStyle(std::size_t count, bool editing, int row);
bool cameraBundleRowMoves(std::size_t count, bool editing, int row);
// Where a row dragged from `from` lands when dropped at `proposed`.
int cameraBundleMoveTarget(std::size_t count, bool editing, int from, int proposed);

// What committing an editing style on a row asks for.
enum class CameraBundleCommit {
  Nothing,
  // The insert control of "No Camera Bundles": the default entry again.
  RestoreDefault,
  // The insert control of "New Camera Bundle": the entry panel.
  Add,
  // Delete while editing: from the stored list, read again.
  DeleteStored,
  // Delete outside editing: from the screen's copy only.
  DeleteLocal,
};
CameraBundleCommit cameraBundleCommit(std::size_t count, bool editing,
                                      CameraBundleEditingStyle style, int row);

// Removes every entry equal to the one at `index` (same "App", same
// "Bundle"); false, changing nothing, when there is no entry there.
bool removeCameraBundlesEqualTo(plist::Array& entries, int index);
// Moves the entry at `from` to `to`; false, changing nothing, when either
// index is out of range or the drop is on the insert row while editing.
bool moveCameraBundle(plist::Array& entries, bool editing, int from, int to);

// Makes the entry the chosen camera: kKestrelgateCameraApp and
// kKestrelgateCameraBundle take its "App" and "Bundle" (a missing one is
// removed, so that it reads as absent).
void chooseCameraBundle(plist::Dictionary& settings, const plist::Value& entry);

// The entry the panel's answer adds: only an OK with both texts gives one.
std::optional<plist::Value> cameraBundleFromAnswer(bool ok, const std::optional<std::string>& app,
                                                   const std::optional<std::string>& bundle);

}  // namespace kg::prefs

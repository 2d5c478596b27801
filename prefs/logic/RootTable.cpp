/*
 * Builds the main settings table from a section and row number, and stores the state of a switch
 * the user flips. A tag joins the two directions: rootRow puts it on the row and reads the shown
 * state through switchKeyForTag, and storeSwitch finds the key to write through the same function.
 * Rows are made from the dictionary the caller passes in, while storeSwitch changes the file
 * itself. After a store the caller therefore needs a new reading of the file before it asks for
 * the row again.
 */
#include "logic/RootTable.h"

#include <Foundation/NSFileManager.h>
#include <KGDeviceFiles/FailedWrites.h>
#include <Shared/Keys.h>
#include <Shared/Paths.h>
#include <Shared/Settings.h>

#include <array>
#include <string>

namespace kg::prefs {

namespace {

// Indexed by RootSwitchTag, so the order must follow that enum: tag 5, kLastActiveSwitchTag, gives
// kKestrelgateRememberLastActivePage. A key out of place would still compile, and its switch would
// then show and store another switch's setting.
constexpr std::array<const char*, kRootSwitchCount> kSwitchKeys = {
    shared::kKestrelgateEnableWidget,          shared::kKestrelgateUseBackground,
    shared::kKestrelgateConfirmationDialog,    shared::kKestrelgateBounceEffect,
    shared::kKestrelgateShowPageDotIndicators, shared::kKestrelgateRememberLastActivePage,
    shared::kKestrelgateShowLoadingHUD};

RootRow switchRow(const char* title, int tag, const plist::Dictionary& settings) {
  RootRow row;
  row.title = title;
  row.switchTag = tag;
  // The tag must be one of RootSwitchTag, since the key for another tag is null. rootRow passes
  // nothing else.
  row.switchOn = plist::boolForKey(settings, switchKeyForTag(tag));
  row.highlights = false;
  return row;
}

RootRow screenRow(const char* title, RootScreen opens) {
  RootRow row;
  row.title = title;
  row.disclosure = true;
  row.opens = opens;
  return row;
}

}  // namespace

const char* switchKeyForTag(int tag) {
  // Both ends are tested before the cast below, because a negative tag turned into size_t would
  // become a huge index.
  if (tag < 0 || tag >= kRootSwitchCount) return nullptr;
  return kSwitchKeys[static_cast<size_t>(tag)];
}

int rootSectionCount() {
  return 8;
}

int rootRowCount(int section) {
  // Only sections 1 and 2 hold more than one row. A section outside 0 to 7 has none, which makes
  // rootRow answer with an empty row. A row added here needs its own case in rootRow.
  if (section == 1) return 3;
  if (section == 2) return 2;
  return section >= 0 && section < rootSectionCount() ? 1 : 0;
}

std::string rootFooter(int section) {
  switch (section) {
    case 0:
      return "Override the Notification Center settings.";
    case 2:
      return "Optionally remove the widget background for a cleaner look.";
    case 3:
      return "Show an alert dialog when tapping buttons.";
    case 4:
      return "Remove the bounce effect when scrolling.";
    case 5:
      return "Remove the page dot indicator.";
    case 6:
      return "Show loading screen while plugins are loading.";
    default:
      return "";
  }
}

RootRow rootRow(int section, int row, const plist::Dictionary& settings,
                const std::function<int()>& countPluginEntries) {
  // This test also keeps the combined number below unambiguous. With at most three rows in a
  // section, 12 can only be section 1, row 2; without the test, section 0, row 12 would give the
  // same number.
  if (row < 0 || row >= rootRowCount(section)) return {};
  switch (section * 10 + row) {
    case 0:
      return switchRow("Notification Center", kEnableSwitchTag, settings);
    case 10: {
      RootRow manager = screenRow("Plugin Manager", RootScreen::PluginManager);
      // The count is asked for only when the setting is on, so the Plugins folder need not be
      // listed otherwise. A count of 0 still gives a badge, "0".
      if (plist::boolForKey(settings, shared::kKestrelgateShowPluginCount)) {
        manager.badge = std::to_string(countPluginEntries());
      }
      return manager;
    }
    case 11: {
      RootRow current;
      current.title = "Current Plugin";
      current.highlights = false;
      current.detail =
          plist::stringForKey(settings, shared::kKestrelgateLastActivePageName).value_or("None");
      return current;
    }
    case 12:
      return switchRow("Remember Last Plugin", kLastActiveSwitchTag, settings);
    case 20: {
      RootRow theme = screenRow("Theme", RootScreen::ThemeBrowser);
      theme.detail = plist::stringForKey(settings, shared::kKestrelgateCurrentTheme).value_or("");
      return theme;
    }
    case 21:
      return switchRow("Background", kBackgroundSwitchTag, settings);
    case 30:
      return switchRow("Confirmation Dialog", kConfirmSwitchTag, settings);
    case 40:
      return switchRow("Bounce Effect", kBounceSwitchTag, settings);
    case 50:
      return switchRow("Page Dots", kDotsSwitchTag, settings);
    case 60:
      return switchRow("Show Loading HUD", kHudSwitchTag, settings);
    case 70:
      return screenRow("About Kestrelgate Pro", RootScreen::About);
    default:
      return {};
  }
}

bool storeSwitch(int tag, bool on) {
  const char* key = switchKeyForTag(tag);
  if (!key) return false;
  // Made before the update so that it is watching while the write is tried. Its first() then tells
  // a write that failed, and was already noted, from a file that could not be read.
  kg::FailedWritesWatch writes;
  if (kg::shared::updateExistingMainSettings(
          [&](plist::Dictionary& settings) { settings.insert_or_assign(key, plist::Value(on)); })) {
    return true;
  }
  // A failed write is noted where it failed; a file that cannot be read is noted here.
  if (!writes.first()) {
    kg::noteFailedWrite(shared::kMainSettingsPath, "it cannot be read, so nothing was changed");
  }
  return false;
}

int pluginsFolderEntryCount() {
  std::string folder = std::string(shared::kSupportFolder) + "/Plugins";
  return static_cast<int>(NSFileManager::defaultManager().contentsOfDirectoryAtPath(folder).size());
}

}  // namespace kg::prefs

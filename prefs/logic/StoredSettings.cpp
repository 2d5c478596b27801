/*
 * Runs a caller's change on the main settings dictionary inside a single read and write of the
 * file.
 */
#include "logic/StoredSettings.h"

#include <KGFoundation/PlistFile.h>
#include <Shared/Paths.h>

namespace kg::prefs {

bool changeStoredSettings(const std::function<void(plist::Dictionary&)>& change) {
  bool changed = false;
  bool saved = plist::updateFile(shared::kMainSettingsPath, [&](std::optional<plist::Value>& file) {
    plist::Dictionary* settings = file ? file->asDictionary() : nullptr;
    if (!settings) return false;
    change(*settings);
    changed = true;
    return true;
  });
  // `changed` stays false when there was no dictionary to change, so that case is a failure
  // whatever updateFile returns for it.
  return changed && saved;
}

}  // namespace kg::prefs

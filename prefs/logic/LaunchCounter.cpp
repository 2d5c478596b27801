#include "logic/LaunchCounter.h"

#include <Shared/Keys.h>
#include <Shared/Settings.h>

#include <algorithm>
#include <cstdint>

namespace kg::prefs {

bool announcementsPromptDue(std::int64_t countBeforeLaunch) {
  return std::find(kAnnouncementsPromptCounts.begin(), kAnnouncementsPromptCounts.end(),
                   countBeforeLaunch) != kAnnouncementsPromptCounts.end();
}

std::optional<std::int64_t> countLaunch() {
  std::int64_t before = 0;
  bool counted = kg::shared::updateExistingMainSettings([&](plist::Dictionary& settings) {
    const plist::Value* stored =
        plist::valueForKey(settings, shared::kKestrelgateViewAnnouncements);
    before = stored ? stored->intValue() : 0;
    // Held at the top so that a forged huge count cannot overflow.
    std::int64_t after = before == INT64_MAX ? before : before + 1;
    settings.insert_or_assign(shared::kKestrelgateViewAnnouncements, plist::Value(after));
  });
  if (!counted) return std::nullopt;
  return before;
}

void resetLaunchCount() {
  kg::shared::updateExistingMainSettings([](plist::Dictionary& settings) {
    settings.insert_or_assign(shared::kKestrelgateViewAnnouncements, plist::Value(std::int64_t{0}));
  });
}

}  // namespace kg::prefs

#pragma once
// The launch counter in the main settings file that now and then asks the
// user to read the announcements.
#include <array>
#include <cstdint>
#include <optional>

namespace kg::prefs {

// The counts (read before a launch adds one) at which the prompt comes.
inline constexpr std::array<std::int64_t, 19> kAnnouncementsPromptCounts = {
    10, 40, 70, 100, 110, 120, 130, 140, 150, 160, 170, 180, 190, 200, 210, 220, 230, 240, 250};

bool announcementsPromptDue(std::int64_t countBeforeLaunch);

// Adds one to the counter and writes the file back; the count read before,
// or nothing (and nothing written) when the file cannot be read.
std::optional<std::int64_t> countLaunch();
// The user declined: the counter starts over at 0. Nothing is written when
// the file cannot be read.
void resetLaunchCount();

}  // namespace kg::prefs

// kgsim status-bar: fixes what the status bar shows, for stable pictures.
#include <KGDevice/StatusBarOverrides.h>

#include <iostream>

#include "Commands.h"

namespace kgsim {
namespace {

std::string described(const kg::device::StatusBarOverrides& o) {
  std::string text;
  // Puts a comma before every part but the first, so a time of 9:41 and a battery of 50 read "the
  // time 9:41, the battery at 50%".
  auto add = [&](const std::string& part) { text += (text.empty() ? "" : ", ") + part; };
  if (o.time) add("the time " + *o.time);
  if (o.batteryPercent) add("the battery at " + std::to_string(*o.batteryPercent) + "%");
  if (o.carrier) add("the carrier " + *o.carrier);
  return text;
}

}  // namespace

int statusBarCommand(Context& context, const Args& args) {
  const bool fixes = args.has("--time") || args.has("--battery") || args.has("--carrier");
  if (args.has("--clear")) {
    // Removing and fixing in one call would contradict each other, so the mixture is refused
    // before the device is looked at.
    if (fixes) throw UsageError("--clear stands alone: it removes every fixed text.");
    requireMade(context);
    if (!kg::device::clearStatusBarOverrides()) {
      throw Failure("The status bar's fixed texts cannot be removed.");
    }
    std::cout << "The status bar shows the device's own time, battery and carrier again.\n";
    return 0;
  }
  if (!fixes) throw UsageError("Give --time, --battery or --carrier, or --clear.");
  // The arguments are checked before requireMade, so a wrong value is reported even when there is
  // no device. 100 itself is allowed.
  if (args.has("--battery") && args.index("--battery") > 100) {
    throw UsageError("--battery takes a percentage from 0 to 100.");
  }
  // Only the time must have text; an empty carrier is accepted and fixed as given.
  if (args.has("--time") && args.text("--time").empty()) {
    throw UsageError("--time needs a text to show.");
  }
  requireMade(context);
  // What is not given stays as an earlier call fixed it.
  kg::device::StatusBarOverrides kept = kg::device::statusBarOverrides();
  if (args.has("--time")) kept.time = args.text("--time");
  if (args.has("--battery")) kept.batteryPercent = args.index("--battery");
  if (args.has("--carrier")) kept.carrier = args.text("--carrier");
  if (!kg::device::writeStatusBarOverrides(kept)) {
    throw Failure("The status bar's fixed texts cannot be written.");
  }
  // Describes the merged result: giving only --time after an earlier --battery names both.
  std::cout << "The status bar shows " << described(kept) << ".\n";
  return 0;
}

}  // namespace kgsim

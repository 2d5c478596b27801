#pragma once
// The Comm page's own logic: the table of toggles, the sheet texts from the
// current state, the flip of a state and the schedule of picture redraws.
// Reading and setting each radio is behind CommRadios, and the delayed
// redraws behind RedrawScheduler.
#include <PluginCommon/Confirmation.h>
#include <PluginCommon/PendingAction.h>

#include <array>
#include <optional>
#include <span>

#include "CommImages.h"

namespace kg::comm {

enum class Toggle { Airplane, Data, Bluetooth, Location, WiFi };

inline constexpr int kPhoneTag = 5;
inline constexpr const char* kPhoneLabel = "Phone";

// A button redrawn so many seconds after its toggle was set.
struct Redraw {
  int tag;
  double delay;
};

struct ToggleEntry {
  Toggle toggle;
  int tag;
  int slot;
  const char* action;
  const char* sheetTitle;
  // Redrawn after a press (also when the press only shows the sheet) and
  // after an accepted sheet.
  std::span<const Redraw> afterPress;
  std::span<const Redraw> afterAcceptedSheet;
  const char* label;  // what the image-only button is called
};

namespace schedules {
inline constexpr Redraw kAirplane[] = {{0, 1.0}, {1, 2.0}, {4, 3.0}};
inline constexpr Redraw kData[] = {{1, 2.0}};
inline constexpr Redraw kBluetoothAfterPress[] = {{2, 3.0}};
inline constexpr Redraw kBluetoothAfterSheet[] = {{2, 1.0}};
inline constexpr Redraw kLocation[] = {{3, 1.0}};
inline constexpr Redraw kWiFi[] = {{4, 2.0}};
}  // namespace schedules

// In tag order, 0 to 4.
inline constexpr std::array<ToggleEntry, 5> kToggles = {{
    {Toggle::Airplane, 0, 1, "airplane", "Airplane Mode", schedules::kAirplane,
     schedules::kAirplane, "Airplane Mode"},
    {Toggle::Data, 1, 2, "data", "Data", schedules::kData, schedules::kData, "Cellular Data"},
    {Toggle::Bluetooth, 2, 3, "bluetooth", "Bluetooth", schedules::kBluetoothAfterPress,
     schedules::kBluetoothAfterSheet, "Bluetooth"},
    {Toggle::Location, 3, 4, "location", "Location Services", schedules::kLocation,
     schedules::kLocation, "Location Services"},
    {Toggle::WiFi, 4, 5, "wifi", "WiFi", schedules::kWiFi, schedules::kWiFi, "Wi-Fi"},
}};

// The toggle of a tag, or nothing outside 0-4 (the phone button has none).
const ToggleEntry* toggleForTag(int tag);

// Each radio's live state and the start of a change; no result is checked.
class CommRadios {
 public:
  virtual ~CommRadios() = default;
  virtual bool state(Toggle toggle) = 0;
  virtual void setState(Toggle toggle, bool on) = 0;
};

class RedrawScheduler {
 public:
  virtual ~RedrawScheduler() = default;
  // Redraws the button of `tag` after `delay` seconds.
  virtual void redrawAfter(int tag, double delay) = 0;
};

// "Airplane Mode" with "Disable" when the state is on, "Enable" when off.
kg::plugin::ConfirmationSheetContent commConfirmationSheet(const ToggleEntry& entry, bool on);

// A press of the button with `tag`: nothing for tags outside 0-4. Confirmation
// off flips the state; on sets `pending` and returns the sheet to show. Either
// way the press's redraws are scheduled.
std::optional<kg::plugin::ConfirmationSheetContent> pressCommButton(
    int tag, bool confirmationDialog, kg::plugin::PendingAction& pending, CommRadios& radios,
    RedrawScheduler& scheduler);

// The sheet's answer: index 0 flips the pending toggle's state as it is now
// and schedules the accepted-sheet redraws.
void answerCommSheet(int buttonIndex, const kg::plugin::PendingAction& pending, CommRadios& radios,
                     RedrawScheduler& scheduler);

// The picture of a button for the radios' state now: its toggle's "on" or
// "off" picture, the phone picture for tag 5, nothing for any other tag.
const char* pictureForTag(int tag, CommRadios& radios);

}  // namespace kg::comm

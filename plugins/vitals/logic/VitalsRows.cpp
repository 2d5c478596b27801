/*
 * Looks up a row's fixed texts by its tag: a title from a table and, for a few rows, a
 * placeholder. Both functions accept any integer and keep no state, so a row can ask before its
 * value has been read. The same tag selects the value in systemSubtitle, so the numbering here and
 * there must stay in step.
 */
#include "VitalsRows.h"

#include <array>

namespace kg::vitals {

namespace {

// The position is the tag: entry 3, "WiFi Received", belongs to the value of case 3 in
// systemSubtitle. Moving a title means moving that case, and any placeholder or row constant, with
// it. Too many entries fail to compile, but a missing one silently leaves an empty title at the
// end.
constexpr std::array<std::string_view, kRowCount> kTitles = {"Free RAM",
                                                             "Network",
                                                             "WiFi IP",
                                                             "WiFi Received",
                                                             "WiFi Sent",
                                                             "Data IP",
                                                             "WWAN Received",
                                                             "WWAN Sent",
                                                             "Location",
                                                             "Timestamp",
                                                             "Altitude",
                                                             "Speed",
                                                             "Carrier",
                                                             "Device",
                                                             "Last Reboot",
                                                             "Firmware",
                                                             "Serial Number",
                                                             "Device IMEI",
                                                             "Host Name",
                                                             "MAC Address",
                                                             "Capacity",
                                                             "Free Space",
                                                             "CPU Frequency",
                                                             "BUS Frequency",
                                                             "Platform Code",
                                                             "Load Average",
                                                             "",
                                                             ""};

}  // namespace

std::string_view rowTitle(int tag) {
  // Without the test for negatives, the cast would turn -1 into a huge index. 27 is the last tag
  // that reaches the table.
  if (tag < 0 || tag >= kRowCount) return "";
  return kTitles[static_cast<std::size_t>(tag)];
}

std::optional<std::string_view> rowPlaceholder(int tag) {
  switch (tag) {
    case 0:
      return "... MB";
    case 2:
    case 3:
      return "...";
    default:
      // No value means the caller leaves the label's text alone, where "" would blank it.
      return std::nullopt;
  }
}

}  // namespace kg::vitals

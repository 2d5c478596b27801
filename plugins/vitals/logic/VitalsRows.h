#pragma once
// The Vitals page's rows: what each shows as its title and placeholder, and
// where it lies. A row's tag is its index and selects its content.
#include <UIKit/UIGeometry.h>

#include <optional>
#include <string_view>

namespace kg::vitals {

inline constexpr int kRowCount = 28;
inline constexpr int kFreeMemoryRow = 0;
inline constexpr int kSpacerRow = 26;
inline constexpr int kIdentifierRow = 27;
inline constexpr int kRowsPerScreen = 4;

// Seven screens of 90 points, four rows each.
inline constexpr CGSize kContentSize = CGSizeMake(320, 630);
// The free-memory row's refresh, in seconds.
inline constexpr double kRefreshInterval = 2.0;
inline constexpr double kFontSize = 12;
inline constexpr CGSize kShadowOffset = CGSizeMake(0, 1);

// x 10, y 2.4 + 22.4 × index, 300 × 20.
constexpr CGRect rowFrame(int index) {
  return CGRectMake(10, 2.4 + 22.4 * index, 300, 20);
}

// Both labels of a row: its whole height, 5 points short of its width.
constexpr CGRect labelFrame(const CGRect& rowFrame) {
  return CGRectMake(0, 0, rowFrame.size.width - 5, 20);
}

// "" for the spacer, the identifier row and any tag outside the table.
std::string_view rowTitle(int tag);
// What the value shows from layout until the real value is set: rows 0, 2
// and 3 only.
std::optional<std::string_view> rowPlaceholder(int tag);

}  // namespace kg::vitals

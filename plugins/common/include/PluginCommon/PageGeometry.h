#pragma once
// A button plugin's page: 320 x 90 at the origin (the widget moves it into
// its place), with five button slots in one row.
#include <UIKit/UIGeometry.h>

#include <optional>

namespace kg::plugin {

inline constexpr CGRect kPageFrame = CGRectMake(0, 0, 320, 90);
inline constexpr int kSlotCount = 5;
// One row of buttons: nothing to scroll.
inline constexpr CGSize kSingleRowContentSize = CGSizeMake(320, 90);
// Two rows, scrolled vertically one page at a time.
inline constexpr CGSize kTwoRowContentSize = CGSizeMake(320, 180);
// The second row (reached by scrolling down) starts at slot 1's x.
inline constexpr CGRect kSecondRowSlot1Frame = CGRectMake(7, 98, 60, 56);

// Slots 1 to 5, left to right: x 7, 68, 129, 190, 251; y 10; 60 x 56.
// Nothing for any other number.
constexpr std::optional<CGRect> slotFrame(int slot) {
  if (slot < 1 || slot > kSlotCount) return std::nullopt;
  return CGRectMake(7 + 61 * (slot - 1), 10, 60, 56);
}

}  // namespace kg::plugin

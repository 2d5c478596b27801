#pragma once
// Where a plugin page sits in the strip, and which page the strip shows.
#include <cstddef>
#include <optional>

#include "Geometry.h"

namespace kg::widget {

inline constexpr double kPageWidth = 320;
inline constexpr double kStripHeight = 100;
inline constexpr int kHighestTrackedPage = 20;

// The page frame rule: pages 1 to 20 in sequence, 99 far outside any strip,
// and everything else (0 included) at x = 1. Orientation has no effect.
Rect pageFrame(int pageNumber, double height = kStripHeight);

// The page tracking rule: the page the dots should show for a strip of the
// given width scrolled to offsetX, with enabledCount pages enabled; nothing
// when the current page must stay as it is.
std::optional<int> trackedPage(double offsetX, double stripWidth, std::size_t enabledCount);

// The rectangle to scroll into view so that the strip shows page p.
Rect visibleRectForPage(int page, Size stripSize);

}  // namespace kg::widget

#pragma once
// The narrow and wide arrangements of background, strip and page dots.
#include <cstddef>

#include "Geometry.h"

namespace kg::widget {

struct WidgetLayout {
  Rect background;
  Rect strip;
  Rect pageDots;
  Point loadingScreenCenter;
  Size stripContentSize;
  bool operator==(const WidgetLayout&) const = default;
};

inline constexpr int kIdiomPad = 1;

// Pads are always wide; phones are wide only in the two landscape orientations (3, 4).
bool usesWideLayout(int interfaceIdiom, int orientation);

WidgetLayout narrowLayout(double rootHeight, std::size_t enabledCount);
WidgetLayout wideLayout(double rootHeight, std::size_t enabledCount);
WidgetLayout layoutFor(int interfaceIdiom, int orientation, double rootHeight,
                       std::size_t enabledCount);

// The strip's content: one page width per enabled name.
Size stripContentSize(std::size_t enabledCount);

}  // namespace kg::widget

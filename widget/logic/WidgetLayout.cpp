#include "WidgetLayout.h"

#include "PageRules.h"

namespace kg::widget {

bool usesWideLayout(int interfaceIdiom, int orientation) {
  return interfaceIdiom == kIdiomPad || orientation == 3 || orientation == 4;
}

Size stripContentSize(std::size_t enabledCount) {
  return {static_cast<double>(enabledCount) * kPageWidth, kStripHeight};
}

WidgetLayout narrowLayout(double rootHeight, std::size_t enabledCount) {
  return {{0, 0, 318, 100},
          {1, 0, 320, 100},
          {145, 85, 30, 12},
          {160, rootHeight / 2},
          stripContentSize(enabledCount)};
}

WidgetLayout wideLayout(double rootHeight, std::size_t enabledCount) {
  return {{1, 0, 474, 100},
          {82, 0, 320, 100},
          {223, 85, 30, 12},
          {238, rootHeight / 2},
          stripContentSize(enabledCount)};
}

WidgetLayout layoutFor(int interfaceIdiom, int orientation, double rootHeight,
                       std::size_t enabledCount) {
  return usesWideLayout(interfaceIdiom, orientation) ? wideLayout(rootHeight, enabledCount)
                                                     : narrowLayout(rootHeight, enabledCount);
}

}  // namespace kg::widget

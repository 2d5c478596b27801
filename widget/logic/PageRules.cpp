#include "PageRules.h"

#include <Shared/PluginNames.h>

#include <cmath>

namespace kg::widget {

namespace {
constexpr double kOutOfStripX = 31680;
constexpr double kFirstPageX = 1;
}  // namespace

Rect pageFrame(int pageNumber, double height) {
  double x = kFirstPageX;
  if (pageNumber >= 1 && pageNumber <= 20) {
    x = kPageWidth * pageNumber;
  } else if (pageNumber == kg::shared::kHiddenPageNumber) {
    x = kOutOfStripX;
  }
  return {x, 0, kPageWidth, height};
}

std::optional<int> trackedPage(double offsetX, double stripWidth, std::size_t enabledCount) {
  if (enabledCount == 0 || !(stripWidth > 0) || !std::isfinite(offsetX)) return std::nullopt;
  const double n = static_cast<double>(enabledCount);
  const double k = std::floor((offsetX - stripWidth / n) / stripWidth) + 1;
  if (k < 0 || k > kHighestTrackedPage) return std::nullopt;
  return static_cast<int>(k);
}

Rect visibleRectForPage(int page, Size stripSize) {
  return {stripSize.width * page, 0, stripSize.width, stripSize.height};
}

}  // namespace kg::widget

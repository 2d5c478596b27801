/*
 * Shows one dot per page with the current one brighter, and turns a page when tapped. Drawing and
 * sizing share the same dot measures, and changes to the page number go through setCurrentPage,
 * which keeps it in range.
 */
#include <KGUIKit/DrawingContext.h>
#include <KGUIKit/Dump.h>
#include <UIKit/UIPageControl.h>

#include <algorithm>
#include <cmath>

namespace {
constexpr double kDotSize = 7;
constexpr double kDotSpacing = 16;
}  // namespace

void UIPageControl::setNumberOfPages(int pages) {
  numberOfPages_ = std::max(pages, 0);
  // Clamped again, as fewer pages can leave the current one past the end.
  setCurrentPage(currentPage_);
}

void UIPageControl::setCurrentPage(int page) {
  currentPage_ = std::clamp(page, 0, std::max(numberOfPages_ - 1, 0));
}

// Gaps run from dot start to dot start, so five pages take 4 * 16 + 7 = 71 points.
CGSize UIPageControl::sizeForNumberOfPages(int pages) const {
  if (pages <= 0) return {0, 36};
  return {(pages - 1) * kDotSpacing + kDotSize, 36};
}

// The row of dots is centred: five pages in a width of 320 start at 124.5, and dot 2 at 156.5.
CGRect UIPageControl::rectForDotAtIndex(int index) const {
  CGRect b = bounds();
  double width = sizeForNumberOfPages(numberOfPages_).width;
  double x = b.origin.x + (b.size.width - width) / 2 + index * kDotSpacing;
  return CGRectMake(x, b.origin.y + (b.size.height - kDotSize) / 2, kDotSize, kDotSize);
}

// A tap on the right half goes forward, on the left half back. At either end the clamp leaves the
// page as it was, and no event is sent.
void UIPageControl::touchEndedInside(const UITouch& touch) {
  CGPoint point = convertPointFromView(touch.locationInView(nullptr), nullptr);
  int old = currentPage_;
  setCurrentPage(point.x >= bounds().size.width / 2 ? old + 1 : old - 1);
  if (currentPage_ != old) sendActionsForControlEvents(UIControlEventValueChanged);
}

void UIPageControl::drawRect(kg::ui::DrawingContext& context, const CGRect& /*rect*/) {
  if (numberOfPages_ <= 0 || (hidesForSinglePage_ && numberOfPages_ == 1)) return;
  for (int i = 0; i < numberOfPages_; ++i) {
    const CGRect dot = rectForDotAtIndex(i);
    UIBezierPath path;
    path.addArcWithCenter({CGRectGetMidX(dot), CGRectGetMidY(dot)}, dot.size.width / 2, 0, 2 * M_PI,
                          true);
    context.setFillColor(i == currentPage_ ? kg::ui::RGBA{1, 1, 1, 1} : kg::ui::RGBA{1, 1, 1, 0.3});
    context.fillPath(path);
  }
}

std::optional<kg::ui::TextLine> UIPageControl::dumpText() const {
  if (numberOfPages_ <= 0) return kg::ui::TextLine{"page dots (no pages)"};
  return kg::ui::TextLine{"page dots " + std::to_string(currentPage_ + 1) + " of " +
                          std::to_string(numberOfPages_)};
}

void UIPageControl::dumpFields(kg::ui::DumpFields& fields) const {
  UIControl::dumpFields(fields);
  fields.add("numberOfPages", numberOfPages_);
  fields.add("currentPage", currentPage_);
}

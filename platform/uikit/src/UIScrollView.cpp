/*
 * Scrolls by moving the origin of its own bounds, so the content offset and the bounds origin are
 * one value. Offset changes end in setBounds, which tells the delegate when the origin moved. A
 * drag runs from beginDrag through dragBy to endDrag, which settles on a page or back inside the
 * limits. Animated moves are a few offset changes made in a row before the call returns.
 */
#include <KGUIKit/Dump.h>
#include <UIKit/UIControl.h>
#include <UIKit/UIScrollView.h>

#include <algorithm>
#include <cmath>

namespace {
// Animated offset changes pass through this many offsets, the last being the
// target, so that delegates see the movement.
constexpr int kAnimationSteps = 4;
}  // namespace

bool UIScrollView::initWithFrame(const CGRect& frame) {
  if (!UIView::initWithFrame(frame)) return false;
  setClipsToBounds(true);
  return true;
}

void UIScrollView::setBounds(const CGRect& bounds) {
  CGPoint old = contentOffset();
  UIView::setBounds(bounds);
  // Compared with the offset from before, so a change of size alone is not reported as a scroll.
  if (!(old == bounds.origin)) notifyDidScroll();
}

void UIScrollView::setContentOffset(const CGPoint& offset) {
  setBounds({offset, bounds().size});
}

// The animated form reports its end to the delegate after the last step; a call that would not
// move returns early and reports nothing.
void UIScrollView::setContentOffset(const CGPoint& offset, bool animated) {
  if (!animated) {
    setContentOffset(offset);
    return;
  }
  if (offset == contentOffset()) return;
  animateOffset(offset);
  auto self = std::static_pointer_cast<UIScrollView>(weak_from_this().lock());
  if (auto d = delegate(); d && self) d->scrollViewDidEndScrollingAnimation(self);
}

namespace {
// The start of the visible range [start, start + extent) that shows as much
// of [origin, origin + length) as it can, moved the least distance.
double visibleStart(double start, double extent, double origin, double length) {
  // A rectangle that fits is brought in whole. With 100 to 300 visible, one from 350 to 400 moves
  // the start to 200.
  if (length <= extent) {
    if (origin < start) return origin;
    if (origin + length > start + extent) return origin + length - extent;
    return start;
  }
  // A rectangle longer than the view cannot fit, so the view is moved until it lies within it:
  // with 0 to 100 visible and a rectangle from 50 to 350, the start becomes 50.
  if (start < origin) return origin;
  if (start + extent > origin + length) return origin + length - extent;
  return start;
}
}  // namespace

void UIScrollView::scrollRectToVisible(const CGRect& rect, bool animated) {
  CGRect visible = bounds();
  CGRect r = CGRectStandardize(rect);
  CGPoint target{visibleStart(visible.origin.x, visible.size.width, r.origin.x, r.size.width),
                 visibleStart(visible.origin.y, visible.size.height, r.origin.y, r.size.height)};
  // Clamped before the comparison, so a rectangle outside the content does not scroll past the
  // limits or announce a move that cannot happen.
  target = clampedOffset(target);
  if (target == visible.origin) return;
  setContentOffset(target, animated);
}

CGPoint UIScrollView::minOffset() const {
  return {-contentInset_.left, -contentInset_.top};
}

// Content 1000 high with a bottom inset of 50 in a view 400 high can scroll to 650. Content
// shorter than the view would give less than the minimum; taking the larger keeps the range valid
// for std::clamp and leaves no room to scroll.
CGPoint UIScrollView::maxOffset() const {
  CGSize size = bounds().size;
  CGPoint low = minOffset();
  return {std::max(low.x, contentSize_.width + contentInset_.right - size.width),
          std::max(low.y, contentSize_.height + contentInset_.bottom - size.height)};
}

CGPoint UIScrollView::clampedOffset(const CGPoint& offset) const {
  CGPoint low = minOffset(), high = maxOffset();
  return {std::clamp(offset.x, low.x, high.x), std::clamp(offset.y, low.y, high.y)};
}

// From 0 to 100 the offsets are 25, 50, 75 and 100. The last is set from the target itself, so no
// rounding is left over.
void UIScrollView::animateOffset(const CGPoint& target) {
  CGPoint start = contentOffset();
  for (int step = 1; step < kAnimationSteps; ++step) {
    double f = static_cast<double>(step) / kAnimationSteps;
    setContentOffset({start.x + (target.x - start.x) * f, start.y + (target.y - start.y) * f});
  }
  setContentOffset(target);
}

void UIScrollView::notifyDidScroll() {
  auto self = std::static_pointer_cast<UIScrollView>(weak_from_this().lock());
  if (auto d = delegate(); d && self) d->scrollViewDidScroll(self);
}

// A drag may take the touch away from plain views but not from controls.
bool UIScrollView::touchesShouldCancelInContentView(const std::shared_ptr<UIView>& view) {
  return !std::dynamic_pointer_cast<UIControl>(view);
}

bool UIScrollView::canScrollHorizontally() const {
  return scrollEnabled_ && (alwaysBounceHorizontal_ || maxOffset().x > minOffset().x);
}

bool UIScrollView::canScrollVertically() const {
  return scrollEnabled_ && (alwaysBounceVertical_ || maxOffset().y > minOffset().y);
}

// The directions are settled here for the whole drag, so a change of content size while dragging
// does not free or lock an axis.
void UIScrollView::beginDrag() {
  dragging_ = true;
  dragStartOffset_ = contentOffset();
  dragHorizontal_ = canScrollHorizontally();
  dragVertical_ = canScrollVertically();
  auto self = std::static_pointer_cast<UIScrollView>(weak_from_this().lock());
  if (auto d = delegate(); d && self) d->scrollViewWillBeginDragging(self);
}

// The translation counts from the start of the drag and not from the last call. A finger 30 points
// down lowers the y offset by 30. With bounces_ off the content stops at its limits.
void UIScrollView::dragBy(const CGPoint& translation) {
  if (!dragging_) return;
  CGPoint target = dragStartOffset_;
  if (dragHorizontal_) target.x -= translation.x;
  if (dragVertical_) target.y -= translation.y;
  if (!bounces_) target = clampedOffset(target);
  setContentOffset(target);
}

void UIScrollView::endDrag() {
  if (!dragging_) return;
  dragging_ = false;
  CGPoint current = contentOffset();
  CGPoint target = clampedOffset(current);
  CGSize page = bounds().size;
  // Rounds to the nearest page: at offset 500 with pages 320 wide, 1.56 becomes 2 and the target
  // 640. The clamp afterwards pulls back a page that would lie beyond the content.
  if (pagingEnabled_) {
    if (page.width > 0) target.x = std::round(current.x / page.width) * page.width;
    if (page.height > 0) target.y = std::round(current.y / page.height) * page.height;
    target = clampedOffset(target);
  }
  // Content already at rest ends the drag with no deceleration calls.
  bool willDecelerate = !(target == current);
  auto self = std::static_pointer_cast<UIScrollView>(weak_from_this().lock());
  auto d = delegate();
  if (d && self) d->scrollViewDidEndDragging(self, willDecelerate);
  if (!willDecelerate) return;
  decelerating_ = true;
  if (d && self) d->scrollViewWillBeginDecelerating(self);
  // Runs to its end before returning, so decelerating_ is true exactly while the delegate sees
  // these offsets.
  animateOffset(target);
  decelerating_ = false;
  if (d && self) d->scrollViewDidEndDecelerating(self);
}

void UIScrollView::dumpFields(kg::ui::DumpFields& fields) const {
  UIView::dumpFields(fields);
  fields.add("contentSize", contentSize_);
  fields.add("contentOffset", contentOffset());
  fields.add("pagingEnabled", pagingEnabled_);
  fields.add("bounces", bounces_);
  fields.add("scrollEnabled", scrollEnabled_);
}

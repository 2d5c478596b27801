#pragma once
// A view that shows part of a larger content: its bounds origin is the
// content offset. The offset normally stays within the content (from 0 to
// content size minus bounds size, grown by the content inset); a drag goes
// past the edges only while bouncing is on, and springs back on release.
//
// Drags come from the window: once a touch that began inside the scroll view
// has moved 10 points, the nearest scroll view around the touched view that
// can scroll along the drag's main axis takes the touch and its offset
// follows the finger. On release a paging view settles on the nearest page (a
// page is the bounds size); any other view stays where it was let go, back
// within the content. Animated changes complete at once, passing through
// intermediate offsets.
//
// While any scroll view around the touched view delays content touches, the
// touched view does not see the touch begin for 0.15 s (a run-loop timer): a
// drag that starts within that time takes the touch before the view ever saw
// it, and a finger lifted within it reaches the view as began, then ended. A
// drag that starts later takes the touch away from the view (cancelling it)
// only where canCancelContentTouches and touchesShouldCancelInContentView
// allow; by default a control keeps a touch it has begun tracking.
//
// The delegate's scrollViewDidScroll is called for every change of the
// offset, whatever caused it.
#include <UIKit/UIView.h>

#include <memory>

class UIScrollView;

class UIScrollViewDelegate {
 public:
  virtual ~UIScrollViewDelegate() = default;
  virtual void scrollViewDidScroll(const std::shared_ptr<UIScrollView>& /*scrollView*/) {}
  virtual void scrollViewWillBeginDragging(const std::shared_ptr<UIScrollView>& /*scrollView*/) {}
  virtual void scrollViewDidEndDragging(const std::shared_ptr<UIScrollView>& /*scrollView*/,
                                        bool /*willDecelerate*/) {}
  virtual void scrollViewWillBeginDecelerating(
      const std::shared_ptr<UIScrollView>& /*scrollView*/) {}
  virtual void scrollViewDidEndDecelerating(const std::shared_ptr<UIScrollView>& /*scrollView*/) {}
  virtual void scrollViewDidEndScrollingAnimation(
      const std::shared_ptr<UIScrollView>& /*scrollView*/) {}
};

inline constexpr double UIScrollViewDecelerationRateNormal = 0.998;
inline constexpr double UIScrollViewDecelerationRateFast = 0.99;

class UIScrollView : public UIView {
 public:
  const char* className() const override { return "UIScrollView"; }
  bool initWithFrame(const CGRect& frame) override;

  // Not owned.
  std::shared_ptr<UIScrollViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<UIScrollViewDelegate> delegate) {
    delegate_ = std::move(delegate);
  }

  CGSize contentSize() const { return contentSize_; }
  void setContentSize(const CGSize& size) { contentSize_ = size; }
  UIEdgeInsets contentInset() const { return contentInset_; }
  void setContentInset(const UIEdgeInsets& inset) { contentInset_ = inset; }
  CGPoint contentOffset() const { return bounds().origin; }
  // Sets the offset as given, even outside the content.
  void setContentOffset(const CGPoint& offset);
  // Animated: passes through intermediate offsets, then tells the delegate
  // that the scrolling animation ended.
  void setContentOffset(const CGPoint& offset, bool animated);
  // Scrolls the least distance that makes `rect` (in content coordinates)
  // visible, kept within the content; a rectangle larger than the view is
  // shown from the edge nearest to the current offset.
  void scrollRectToVisible(const CGRect& rect, bool animated);
  // Changing the bounds origin changes the content offset.
  void setBounds(const CGRect& bounds) override;

  bool isPagingEnabled() const { return pagingEnabled_; }
  void setPagingEnabled(bool enabled) { pagingEnabled_ = enabled; }
  bool isScrollEnabled() const { return scrollEnabled_; }
  void setScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }
  bool bounces() const { return bounces_; }
  void setBounces(bool bounces) { bounces_ = bounces; }
  // Let a drag scroll along an axis even when the content is not larger.
  bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
  void setAlwaysBounceVertical(bool bounce) { alwaysBounceVertical_ = bounce; }
  bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
  void setAlwaysBounceHorizontal(bool bounce) { alwaysBounceHorizontal_ = bounce; }
  double decelerationRate() const { return decelerationRate_; }
  void setDecelerationRate(double rate) { decelerationRate_ = rate; }
  bool showsHorizontalScrollIndicator() const { return showsHorizontalScrollIndicator_; }
  void setShowsHorizontalScrollIndicator(bool shows) { showsHorizontalScrollIndicator_ = shows; }
  bool showsVerticalScrollIndicator() const { return showsVerticalScrollIndicator_; }
  void setShowsVerticalScrollIndicator(bool shows) { showsVerticalScrollIndicator_ = shows; }
  bool delaysContentTouches() const { return delaysContentTouches_; }
  void setDelaysContentTouches(bool delays) { delaysContentTouches_ = delays; }
  bool canCancelContentTouches() const { return canCancelContentTouches_; }
  void setCanCancelContentTouches(bool can) { canCancelContentTouches_ = can; }

  bool isDragging() const { return dragging_; }
  bool isDecelerating() const { return decelerating_; }

  // Whether a drag may take the touch from `view`, the touched view, once it
  // has seen the touch begin: false for a control, true for any other view.
  // A subclass that drags its own content (rows being moved) answers false.
  virtual bool touchesShouldCancelInContentView(const std::shared_ptr<UIView>& view);

  // Whether a drag along that axis scrolls this view.
  bool canScrollHorizontally() const;
  bool canScrollVertically() const;

  // The drag protocol, driven by the window: the finger's total movement
  // since the touch began, in window points.
  void beginDrag();
  void dragBy(const CGPoint& translation);
  void endDrag();

  void dumpFields(kg::ui::DumpFields& fields) const override;

 private:
  CGPoint minOffset() const;
  CGPoint maxOffset() const;
  CGPoint clampedOffset(const CGPoint& offset) const;
  void animateOffset(const CGPoint& target);
  void notifyDidScroll();

  std::weak_ptr<UIScrollViewDelegate> delegate_;
  CGSize contentSize_;
  UIEdgeInsets contentInset_;
  bool pagingEnabled_ = false;
  bool scrollEnabled_ = true;
  bool bounces_ = true;
  bool alwaysBounceVertical_ = false;
  bool alwaysBounceHorizontal_ = false;
  double decelerationRate_ = UIScrollViewDecelerationRateNormal;
  bool showsHorizontalScrollIndicator_ = true;
  bool showsVerticalScrollIndicator_ = true;
  bool delaysContentTouches_ = true;
  bool canCancelContentTouches_ = true;
  bool dragging_ = false;
  bool decelerating_ = false;
  CGPoint dragStartOffset_;
  bool dragHorizontal_ = false;
  bool dragVertical_ = false;
};

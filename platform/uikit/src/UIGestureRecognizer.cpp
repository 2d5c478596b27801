/*
 * Recognises taps and long presses as small state machines driven by touch calls. State changes go
 * through setState, which cancels the touch in the view on recognition and then runs the actions.
 * Both kinds call reset() when a touch begins, ends or is cancelled.
 */
#include <Foundation/NSRunLoop.h>
#include <UIKit/UIGestureRecognizer.h>
#include <UIKit/UILongPressGestureRecognizer.h>
#include <UIKit/UITapGestureRecognizer.h>
#include <UIKit/UIWindow.h>

#include <cmath>

namespace {
double distance(const CGPoint& a, const CGPoint& b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}
}  // namespace

CGPoint UIGestureRecognizer::locationInView(const std::shared_ptr<UIView>& view) const {
  if (!view) return location_;
  return view->convertPointFromView(location_, nullptr);
}

void UIGestureRecognizer::touchCancelled() {
  // Only a gesture already under way reports a cancel; one still possible is reset without running
  // actions.
  if (state_ == UIGestureRecognizerStateBegan || state_ == UIGestureRecognizerStateChanged) {
    setState(UIGestureRecognizerStateCancelled);
  }
  reset();
}

void UIGestureRecognizer::setState(UIGestureRecognizerState state) {
  // Worked out before state_ is overwritten. A long press counts at Began and not again at Ended;
  // a tap counts at Ended.
  const bool recognizing =
      state_ == UIGestureRecognizerStatePossible &&
      (state == UIGestureRecognizerStateBegan || state == UIGestureRecognizerStateEnded);
  state_ = state;
  if (recognizing && cancelsTouchesInView_) {
    if (auto view = view_.lock()) {
      if (auto window = view->window()) window->cancelTouchInView();
    }
  }
  if (state == UIGestureRecognizerStateFailed || state == UIGestureRecognizerStatePossible) return;
  auto self = shared_from_this();
  // Loops over a copy, so an action may add or remove actions.
  for (const auto& action : std::vector(actions_)) action(self);
}

void UILongPressGestureRecognizer::stopTimer() {
  if (timer_) timer_->invalidate();
  timer_.reset();
}

void UILongPressGestureRecognizer::touchBegan(const CGPoint& point) {
  reset();
  start_ = point;
  setLocation(point);
  // The timer's block holds the recogniser weakly and so does not keep it alive.
  std::weak_ptr<UILongPressGestureRecognizer> weak =
      std::static_pointer_cast<UILongPressGestureRecognizer>(shared_from_this());
  timer_ = NSTimer::scheduledTimerWithTimeInterval(minimumPressDuration_, false, [weak](NSTimer&) {
    auto self = weak.lock();
    // A press that has already failed must not begin when the timer fires.
    if (!self || self->state() != UIGestureRecognizerStatePossible) return;
    self->timer_.reset();
    self->setState(UIGestureRecognizerStateBegan);
  });
}

void UILongPressGestureRecognizer::touchMoved(const CGPoint& point) {
  setLocation(point);
  if (state() == UIGestureRecognizerStatePossible) {
    // Measured from the starting point, and only until the press begins; after that each move
    // reports Changed.
    if (distance(point, start_) > allowableMovement_) {
      stopTimer();
      setState(UIGestureRecognizerStateFailed);
    }
  } else if (state() == UIGestureRecognizerStateBegan ||
             state() == UIGestureRecognizerStateChanged) {
    setState(UIGestureRecognizerStateChanged);
  }
}

void UILongPressGestureRecognizer::touchEnded(const CGPoint& point) {
  setLocation(point);
  // Lifting before the timer fires leaves the state Possible, so no action runs.
  stopTimer();
  if (state() == UIGestureRecognizerStateBegan || state() == UIGestureRecognizerStateChanged) {
    setState(UIGestureRecognizerStateEnded);
  }
  reset();
}

void UILongPressGestureRecognizer::touchCancelled() {
  // The base class knows nothing of the timer, which could otherwise fire after the cancel.
  stopTimer();
  UIGestureRecognizer::touchCancelled();
}

void UITapGestureRecognizer::touchBegan(const CGPoint& point) {
  reset();
  start_ = point;
  setLocation(point);
}

void UITapGestureRecognizer::touchMoved(const CGPoint& point) {
  setLocation(point);
  // A move of (6, 8) is exactly 10 away and may still be a tap; (8, 8), about 11.3, fails.
  if (state() == UIGestureRecognizerStatePossible && distance(point, start_) > 10) {
    setState(UIGestureRecognizerStateFailed);
  }
}

void UITapGestureRecognizer::touchEnded(const CGPoint& point) {
  setLocation(point);
  if (state() == UIGestureRecognizerStatePossible) setState(UIGestureRecognizerStateEnded);
  reset();
}

/*
 * Routes touches to views, gesture recognizers and scroll views, and looks after a window's root
 * screen, modal views, key status and motion events. touchesBegan settles the target, the
 * recognizers and the scroll views once and keeps them in touch_; later moves and the end work
 * from that record without another hit test. A touch is delivered to its target, becomes a drag or
 * is taken by a gesture. Handlers called on the way may end the touch, which is why several steps
 * copy what they need first or look at touch_ again afterwards.
 */
#include <Foundation/NSRunLoop.h>
#include <KGRuntime/Clock.h>
#include <UIKit/UIApplication.h>
#include <UIKit/UIGestureRecognizer.h>
#include <UIKit/UIScrollView.h>
#include <UIKit/UIViewController.h>
#include <UIKit/UIWindow.h>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "Keyboard.h"

namespace {
// How far a finger moves before a scroll view takes it as a drag.
constexpr double kDragThreshold = 10;
// How long a scroll view holds a touch back from the view inside it.
constexpr double kContentTouchDelay = 0.15;

std::mutex gKeyWindowMutex;
// Weak, so a window that is destroyed stops being the key window by itself. Reads and writes both
// take the mutex.
std::weak_ptr<UIWindow> gKeyWindow;
}  // namespace

void UIWindow::setRootViewController(std::shared_ptr<UIViewController> controller) {
  if (controller == rootViewController_) return;
  // The new controller is in place before the callbacks run, and the local keeps the old one alive
  // until its last callback.
  auto leaving = std::move(rootViewController_);
  rootViewController_ = std::move(controller);
  UIViewController::transition(leaving, rootViewController_, false, [&] {
    if (leaving && leaving->isViewLoaded()) leaving->view()->removeFromSuperview();
    if (rootViewController_) addSubview(rootViewController_->view());
  });
}

void UIWindow::placeRootView() {
  if (!rootViewController_) return;
  constexpr double kStatusBarHeight = 20;
  auto application = UIApplication::sharedApplication();
  // Without an application object the bar counts as shown. A window of 320 by 480 then gives the
  // root view 460 points of height, starting at 20; with the bar hidden it gets all 480.
  const double top = application && application->isStatusBarHidden() ? 0 : kStatusBarHeight;
  const CGSize size = bounds().size;
  rootViewController_->view()->setFrame(CGRectMake(0, top, size.width, size.height - top));
}

void UIWindow::sizeDidChange(const CGSize& oldSize) {
  // First, so that the screens laid out again see where it now is.
  UIKeyboard::placeIn(*this);
  UIView::sizeDidChange(oldSize);
}

void UIWindow::makeKeyAndVisible() {
  makeKeyWindow();
  setHidden(false);
  layoutIfNeeded();
}

void UIWindow::makeKeyWindow() {
  std::lock_guard lock(gKeyWindowMutex);
  gKeyWindow = std::static_pointer_cast<UIWindow>(weak_from_this().lock());
}

bool UIWindow::isKeyWindow() const {
  return keyWindow().get() == this;
}

std::shared_ptr<UIWindow> UIWindow::keyWindow() {
  std::lock_guard lock(gKeyWindowMutex);
  return gKeyWindow.lock();
}

void UIWindow::presentModalView(const std::shared_ptr<UIView>& view) {
  if (!view) return;
  addSubview(view);
  modalViews_.push_back(view);
}

void UIWindow::dismissModalView(UIView& view) {
  modalViews_.erase(std::remove_if(modalViews_.begin(), modalViews_.end(),
                                   [&](const std::weak_ptr<UIView>& m) {
                                     // Entries whose view is already gone are cleared out in the
                                     // same pass.
                                     auto locked = m.lock();
                                     return !locked || locked.get() == &view;
                                   }),
                    modalViews_.end());
  view.removeFromSuperview();
}

std::shared_ptr<UIView> UIWindow::topModalView() const {
  // The view presented last wins. One that was taken out of the window without dismissModalView is
  // passed over.
  for (auto it = modalViews_.rbegin(); it != modalViews_.rend(); ++it) {
    auto view = it->lock();
    if (view && view->superview().get() == this) return view;
  }
  return nullptr;
}

std::shared_ptr<UIView> UIWindow::hitTest(const CGPoint& point) {
  auto modal = topModalView();
  // While a modal view is up it alone is asked, so nothing beneath it can be touched.
  if (!modal) return UIView::hitTest(point);
  return modal->hitTest(modal->convertPointFromView(point, nullptr));
}

void UIWindow::touchesBegan(const CGPoint& point) {
  // A window follows one touch at a time: a new one first ends the old at its last position.
  if (touch_) touchesEnded(touch_->touch.locationInView(nullptr));
  // The hit test goes by frames, so any pending layout is done first.
  layoutIfNeeded();
  Touch current;
  current.target = hitTest(point);
  current.touch.window_ = std::static_pointer_cast<UIWindow>(weak_from_this().lock());
  current.touch.view_ = current.target;
  current.touch.location_ = point;
  current.touch.previousLocation_ = point;
  current.touch.phase_ = UITouchPhaseBegan;
  current.start = point;
  bool delays = false;
  for (auto view = current.target; view; view = view->superview()) {
    if (auto scroll = std::dynamic_pointer_cast<UIScrollView>(view)) {
      current.scrollViews.push_back(scroll);
      // A scroll view holds back touches on the views inside it, not those that hit the scroll
      // view itself.
      delays = delays || (view != current.target && scroll->delaysContentTouches());
    }
  }
  if (delays) {
    std::weak_ptr<UIWindow> weak = current.touch.window_;
    current.held =
        NSTimer::scheduledTimerWithTimeInterval(kContentTouchDelay, false, [weak](NSTimer& timer) {
          auto window = weak.lock();
          // The timer is compared too, so that one left from an earlier touch cannot deliver the
          // began of a later one.
          if (window && window->touch_ && window->touch_->held.get() == &timer) {
            deliverHeldBegan(*window->touch_);
          }
        });
  }
  for (auto view = current.target; view; view = view->superview()) {
    for (const auto& recognizer : view->gestureRecognizers()) {
      if (recognizer->isEnabled()) current.recognizers.push_back(recognizer);
    }
  }
  // A copy, because current is moved away next and the target's touchesBegan may end the touch and
  // clear touch_.
  auto recognizers = current.recognizers;
  touch_ = std::move(current);
  if (touch_->target && !touch_->held) {
    touch_->delivered = true;
    touch_->target->touchesBegan(touch_->touch);
  }
  for (const auto& recognizer : recognizers) recognizer->touchBegan(point);
}

// Called when a gesture claims the touch. The recognizers go on hearing of it, but the target and
// the scroll views do not.
void UIWindow::cancelTouchInView() {
  if (!touch_ || touch_->takenByGesture) return;
  Touch& current = *touch_;
  current.takenByGesture = true;
  stopHolding(current);
  // A target that never got its began, or was already cancelled for a drag, must not be sent a
  // cancel.
  if (current.delivered && !current.dragging) {
    current.delivered = false;
    UITouch cancelled = current.touch;
    cancelled.phase_ = UITouchPhaseCancelled;
    auto target = current.target;
    target->touchesCancelled(cancelled);
  }
}

void UIWindow::move(Touch& current, const CGPoint& point, UITouchPhase phase) {
  current.touch.previousLocation_ = current.touch.location_;
  current.touch.location_ = point;
  current.touch.phase_ = phase;
}

void UIWindow::stopHolding(Touch& current) {
  if (!current.held) return;
  current.held->invalidate();
  current.held.reset();
}

void UIWindow::deliverHeldBegan(Touch& current) {
  stopHolding(current);
  current.delivered = true;
  UITouch began = current.touch;
  // Set on a copy, since the touch itself may by now be in the moved or ended phase.
  began.phase_ = UITouchPhaseBegan;
  // The began's actions may end the touch, and `current` with it.
  auto target = current.target;
  target->touchesBegan(began);
}

std::shared_ptr<UIScrollView> UIWindow::scrollViewForDrag(const Touch& current,
                                                          const CGPoint& translation) const {
  // The larger movement picks the axis: (12, 5) is horizontal, and a tie counts as vertical. The
  // innermost scroll view that can scroll that way gets the drag, so an outer one can take over
  // where the inner cannot.
  bool horizontal = std::abs(translation.x) > std::abs(translation.y);
  for (const auto& weak : current.scrollViews) {
    auto scroll = weak.lock();
    if (!scroll) continue;
    if (horizontal ? scroll->canScrollHorizontally() : scroll->canScrollVertically()) {
      return scroll;
    }
  }
  return nullptr;
}

void UIWindow::touchesMoved(const CGPoint& point) {
  if (!touch_) return;
  // Recognizers go first and from a copy, as one of them may end the touch or claim it; both are
  // tested right after.
  for (const auto& recognizer : std::vector(touch_->recognizers)) recognizer->touchMoved(point);
  if (!touch_ || touch_->takenByGesture) return;
  Touch& current = *touch_;
  move(current, point, UITouchPhaseMoved);
  // Counted from where the touch began, not from the last move, so dragBy gets the whole distance
  // each time.
  CGPoint translation{point.x - current.start.x, point.y - current.start.y};
  if (current.dragging) {
    current.dragging->dragBy(translation);
    return;
  }
  if (std::max(std::abs(translation.x), std::abs(translation.y)) >= kDragThreshold) {
    if (auto scroll = scrollViewForDrag(current, translation)) {
      // A touch still held back is free to become a drag. One already delivered needs the scroll
      // view's consent; without it the target keeps getting the moves, and the question comes up
      // again at the next one.
      bool takes = !current.delivered || (scroll->canCancelContentTouches() &&
                                          scroll->touchesShouldCancelInContentView(current.target));
      if (takes) {
        stopHolding(current);
        if (current.delivered) {
          current.delivered = false;
          current.touch.phase_ = UITouchPhaseCancelled;
          current.target->touchesCancelled(current.touch);
        }
        // The cancel handler may have ended the touch, and then there is nothing left to drag.
        if (!touch_) return;
        touch_->dragging = scroll;
        scroll->beginDrag();
        scroll->dragBy(translation);
        return;
      }
    }
  }
  if (current.delivered) current.target->touchesMoved(current.touch);
}

void UIWindow::touchesEnded(const CGPoint& point) {
  if (!touch_) return;
  // Taken out of touch_ before anyone is told, so a handler that starts a new touch does not
  // disturb this one.
  Touch current = std::move(*touch_);
  touch_.reset();
  for (const auto& recognizer : current.recognizers) recognizer->touchEnded(point);
  if (current.takenByGesture) return;
  move(current, point, UITouchPhaseEnded);
  if (current.dragging) {
    current.dragging->dragBy({point.x - current.start.x, point.y - current.start.y});
    current.dragging->endDrag();
    return;
  }
  // A tap quicker than the delay ends while still held back. The target then gets its began and
  // its ended one after the other.
  if (current.held) deliverHeldBegan(current);
  if (current.delivered) current.target->touchesEnded(current.touch);
}

void UIWindow::touchesCancelled() {
  if (!touch_) return;
  Touch current = std::move(*touch_);
  touch_.reset();
  // A touch still held back is dropped, and its target never hears of it.
  stopHolding(current);
  for (const auto& recognizer : current.recognizers) recognizer->touchCancelled();
  current.touch.phase_ = UITouchPhaseCancelled;
  if (current.dragging) {
    current.dragging->endDrag();
  } else if (current.delivered) {
    current.target->touchesCancelled(current.touch);
  }
}

std::shared_ptr<UIResponder> UIWindow::nextResponder() const {
  return UIApplication::sharedApplication();
}

std::shared_ptr<UIResponder> UIWindow::firstResponder() const {
  auto responder = firstResponder_.lock();
  // A responder that has since left this window no longer counts, though it may still exist.
  if (!responder || responder->responderWindow().get() != this) return nullptr;
  return responder;
}

std::shared_ptr<UIResponder> UIWindow::motionTarget() {
  if (auto responder = firstResponder()) return responder;
  // With no first responder the window takes the motion itself, and its next responder is the
  // application.
  return sharedAs<UIResponder>();
}

void UIWindow::sendMotionBegan(UIEventSubtype motion) {
  motionTarget()->motionBegan(motion, UIEvent(UIEventTypeMotion, motion, kg::now()));
}
void UIWindow::sendMotionEnded(UIEventSubtype motion) {
  motionTarget()->motionEnded(motion, UIEvent(UIEventTypeMotion, motion, kg::now()));
}
void UIWindow::sendMotionCancelled(UIEventSubtype motion) {
  motionTarget()->motionCancelled(motion, UIEvent(UIEventTypeMotion, motion, kg::now()));
}

#pragma once
// A gesture recognizer watches the touches of the view it is added to (and
// of that view's subviews) as the window delivers them, and calls its
// actions when the gesture's state changes. Targets are not owned.
#include <Foundation/NSObject.h>
#include <UIKit/UIGeometry.h>

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

class UITouch;
class UIView;
class UIWindow;

enum UIGestureRecognizerState {
  UIGestureRecognizerStatePossible = 0,
  UIGestureRecognizerStateBegan = 1,
  UIGestureRecognizerStateChanged = 2,
  UIGestureRecognizerStateEnded = 3,
  UIGestureRecognizerStateCancelled = 4,
  UIGestureRecognizerStateFailed = 5,
  UIGestureRecognizerStateRecognized = UIGestureRecognizerStateEnded,
};

class UIGestureRecognizer : public NSObject {
 public:
  // initWithTarget:action: with an action that takes the recognizer.
  template <class T, class C>
  void addTarget(const std::shared_ptr<T>& target, void (C::*action)(const id& sender)) {
    static_assert(std::is_base_of_v<C, T>, "the action must be a method of the target");
    std::weak_ptr<T> weak = target;
    actions_.push_back([weak, action](const id& sender) {
      if (auto strong = weak.lock()) ((*strong).*action)(sender);
    });
  }
  template <class T, class C>
  bool initWithTarget(const std::shared_ptr<T>& target, void (C::*action)(const id& sender)) {
    addTarget(target, action);
    return true;
  }

  UIGestureRecognizerState state() const { return state_; }
  std::shared_ptr<UIView> view() const { return view_.lock(); }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  // Whether the view's own touch is cancelled once the gesture is recognized.
  bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
  void setCancelsTouchesInView(bool cancels) { cancelsTouchesInView_ = cancels; }
  // The finger's last place, in `view`'s coordinates (the window's for
  // nothing).
  CGPoint locationInView(const std::shared_ptr<UIView>& view) const;

  // Our own: fed by the window, in window points.
  virtual void touchBegan(const CGPoint& point) = 0;
  virtual void touchMoved(const CGPoint& point) = 0;
  virtual void touchEnded(const CGPoint& point) = 0;
  virtual void touchCancelled();
  // Our own: set when added to a view.
  void attach(const std::shared_ptr<UIView>& view) { view_ = view; }

 protected:
  // Sets the state and calls the actions for began, changed, ended and
  // cancelled. Recognizing cancels the view's touch when asked.
  void setState(UIGestureRecognizerState state);
  void setLocation(const CGPoint& windowPoint) { location_ = windowPoint; }
  // Back to possible, for the next touch.
  void reset() { state_ = UIGestureRecognizerStatePossible; }

 private:
  std::vector<std::function<void(const id&)>> actions_;
  std::weak_ptr<UIView> view_;
  UIGestureRecognizerState state_ = UIGestureRecognizerStatePossible;
  CGPoint location_;
  bool enabled_ = true;
  bool cancelsTouchesInView_ = true;
};

#pragma once
// One finger on the screen, as the window delivers it to views.
#include <UIKit/UIGeometry.h>

#include <memory>

class UIView;
class UIWindow;

enum UITouchPhase {
  UITouchPhaseBegan = 0,
  UITouchPhaseMoved = 1,
  UITouchPhaseStationary = 2,
  UITouchPhaseEnded = 3,
  UITouchPhaseCancelled = 4,
};

class UITouch {
 public:
  // In the coordinates of `view`; nothing for the window's.
  CGPoint locationInView(const std::shared_ptr<UIView>& view) const;
  CGPoint previousLocationInView(const std::shared_ptr<UIView>& view) const;
  // The view that was hit when the finger went down.
  std::shared_ptr<UIView> view() const { return view_.lock(); }
  std::shared_ptr<UIWindow> window() const { return window_.lock(); }
  UITouchPhase phase() const { return phase_; }
  int tapCount() const { return 1; }

 private:
  friend class UIWindow;
  std::weak_ptr<UIView> view_;
  std::weak_ptr<UIWindow> window_;
  CGPoint location_;
  CGPoint previousLocation_;
  UITouchPhase phase_ = UITouchPhaseBegan;
};

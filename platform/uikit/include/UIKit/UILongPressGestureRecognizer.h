#pragma once
// A finger held still for minimumPressDuration: began when the time is up
// (on the run loop's clock), changed as it then moves, ended when it lifts.
// Moving more than allowableMovement before that fails the gesture.
#include <UIKit/UIGestureRecognizer.h>

class NSTimer;

class UILongPressGestureRecognizer : public UIGestureRecognizer {
 public:
  double minimumPressDuration() const { return minimumPressDuration_; }
  void setMinimumPressDuration(double seconds) { minimumPressDuration_ = seconds; }
  double allowableMovement() const { return allowableMovement_; }
  void setAllowableMovement(double points) { allowableMovement_ = points; }

  void touchBegan(const CGPoint& point) override;
  void touchMoved(const CGPoint& point) override;
  void touchEnded(const CGPoint& point) override;
  void touchCancelled() override;

 private:
  void stopTimer();
  double minimumPressDuration_ = 0.5;
  double allowableMovement_ = 10;
  CGPoint start_;
  std::shared_ptr<NSTimer> timer_;
};

#pragma once
// A finger that lifts within 10 points of where it went down: recognized
// (ended) on the lift.
#include <UIKit/UIGestureRecognizer.h>

class UITapGestureRecognizer : public UIGestureRecognizer {
 public:
  void touchBegan(const CGPoint& point) override;
  void touchMoved(const CGPoint& point) override;
  void touchEnded(const CGPoint& point) override;

 private:
  CGPoint start_;
};

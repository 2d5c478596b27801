/*
 * Plays gestures on a window by calling its touch and motion entry points in the order a real
 * gesture would, returning when the gesture is over.
 */
#include <Foundation/NSRunLoop.h>
#include <KGRuntime/Clock.h>
#include <KGUIKit/Gestures.h>
#include <UIKit/UIViewController.h>
#include <UIKit/UIWindow.h>

#include <algorithm>

namespace kg::ui {

void tap(UIWindow& window, CGPoint point) {
  window.touchesBegan(point);
  window.touchesEnded(point);
}

void drag(UIWindow& window, CGPoint from, CGPoint to, int steps) {
  // Guards the division below. From y 100 to 200 in 4 steps the moves go to 125, 150, 175 and 200,
  // so the last one is at the end point.
  steps = std::max(steps, 1);
  window.touchesBegan(from);
  for (int i = 1; i <= steps; ++i) {
    double f = static_cast<double>(i) / steps;
    window.touchesMoved({from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
  }
  window.touchesEnded(to);
}

void shake(UIWindow& window) {
  window.sendMotionBegan(UIEventSubtypeMotionShake);
  window.sendMotionEnded(UIEventSubtypeMotionShake);
}

void press(UIWindow& window, CGPoint point, double seconds) {
  window.touchesBegan(point);
  // Time has to pass between touch down and up for timers to fire; a virtual clock is stepped,
  // otherwise the main run loop really runs.
  if (kg::usingVirtualClock()) {
    kg::advanceVirtualClock(seconds);
  } else {
    NSRunLoop::mainRunLoop().runFor(seconds);
  }
  window.touchesEnded(point);
}

bool rotate(UIWindow& window, int orientation) {
  // Without a root controller nothing turns and the answer is false.
  const auto& root = window.rootViewController();
  return root && root->rotateToInterfaceOrientation(orientation, 0.4);
}

}  // namespace kg::ui

#pragma once
// Fingers for tests and the control server: whole gestures delivered to a
// window at once.
#include <UIKit/UIGeometry.h>

class UIWindow;

namespace kg::ui {
// Both helpers run at one moment, within any hold-back of the touch: a tap
// reaches a held-back view as began then ended, and a drag that a scroll view
// takes never reaches it.
// A finger down and up at the same window point.
void tap(UIWindow& window, CGPoint point);
// A finger down at `from`, moved to `to` in `steps` equal steps (at least
// one), and up at `to`.
void drag(UIWindow& window, CGPoint from, CGPoint to, int steps);
// A shake of the device: motion began then ended, sent to the window's first
// responder (see UIWindow::sendMotionBegan).
void shake(UIWindow& window);
}  // namespace kg::ui

class UIWindow;
namespace kg::ui {
// The device turned to `orientation`: the window's root screen (and those it
// shows) get the rotation calls when the screen in front accepts it. False
// when it refuses, or nothing changes. Views keep their frames: the window
// does not turn.
bool rotate(UIWindow& window, int orientation);
// A finger held at `point` for `seconds`, then lifted: the virtual clock is
// advanced by that much when in use, else the main run loop runs that long.
void press(UIWindow& window, CGPoint point, double seconds);
}  // namespace kg::ui

#include <Foundation/NSRunLoop.h>
#include <KGDevice/State.h>
#include <KGRuntime/Clock.h>
#include <UIKit/UIAccelerometer.h>

#include <algorithm>

std::shared_ptr<UIAccelerometer> UIAccelerometer::sharedAccelerometer() {
  static const auto accelerometer = std::make_shared<UIAccelerometer>();
  return accelerometer;
}

void UIAccelerometer::setUpdateInterval(double seconds) {
  updateInterval_ = std::max(0.01, seconds);
  restart();
}

void UIAccelerometer::setDelegate(std::weak_ptr<UIAccelerometerDelegate> delegate) {
  delegate_ = std::move(delegate);
  restart();
}

std::shared_ptr<UIAcceleration> UIAccelerometer::currentAcceleration() {
  auto s = kg::device::currentState();
  if (s.tiltSet) return std::make_shared<UIAcceleration>(kg::now(), s.tiltX, s.tiltY, s.tiltZ);
  double x = 0, y = -1;
  switch (s.orientation) {
    case 2:
      y = 1;
      break;
    case 3:
      x = -1, y = 0;
      break;
    case 4:
      x = 1, y = 0;
      break;
  }
  return std::make_shared<UIAcceleration>(kg::now(), x, y, 0);
}

void UIAccelerometer::restart() {
  if (timer_) timer_->invalidate();
  timer_.reset();
  if (delegate_.expired()) return;
  std::weak_ptr<UIAccelerometer> weak = sharedAs<UIAccelerometer>();
  timer_ = NSTimer::scheduledTimerWithTimeInterval(updateInterval_, true, [weak](NSTimer&) {
    if (auto self = weak.lock()) self->sample();
  });
}

void UIAccelerometer::sample() {
  auto delegate = delegate_.lock();
  if (!delegate) {
    restart();
    return;
  }
  delegate->accelerometer_didAccelerate(sharedAs<UIAccelerometer>(), currentAcceleration());
}

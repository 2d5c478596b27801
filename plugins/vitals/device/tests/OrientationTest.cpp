// orientationAngle waits in a nested run for one real accelerometer sample.
#include <Foundation/NSRunLoop.h>
#include <KGRuntime/Clock.h>
#include <VitalsDevice/UIDevice+Orientation.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "LibraryDevice.h"

using kg::testing::LibraryDevice;

namespace {

constexpr double pi = std::numbers::pi;

struct Counter : UIAccelerometerDelegate {
  int samples = 0;
  void accelerometer_didAccelerate(const std::shared_ptr<UIAccelerometer>&,
                                   const std::shared_ptr<UIAcceleration>&) override {
    ++samples;
  }
};

// Distance between two angles on the circle.
double circularDistance(double a, double b) {
  return std::abs(std::remainder(a - b, 2 * pi));
}

}  // namespace

class Orientation : public ::testing::Test {
 protected:
  void SetUp() override { kg::useVirtualClock(); }
  LibraryDevice device;
};

TEST_F(Orientation, FlagsAndTexts) {
  auto device = UIDevice::currentDevice();
  UIDevice_Orientation orientation(device);
  const struct {
    int value;
    bool landscape, portrait;
    const char* text;
  } cases[] = {{1, false, true, "Portrait"},
               {2, false, true, "Portrait Upside Down"},
               {3, true, false, "Landscape Left"},
               {4, true, false, "Landscape Right"}};
  for (const auto& c : cases) {
    device->setOrientation(c.value);
    EXPECT_EQ(orientation.isLandscape(), c.landscape) << c.value;
    EXPECT_EQ(orientation.isPortrait(), c.portrait) << c.value;
    EXPECT_EQ(orientation.orientationString(), c.text) << c.value;
  }
  device->setOrientation(1);
}

// The device held in each orientation measures no angle from that
// orientation's own upright.
TEST_F(Orientation, AngleOfEachOrientation) {
  const std::pair<int, double> cases[] = {{1, 0}, {2, pi}, {3, 3 * pi / 2}, {4, pi / 2}};
  for (const auto& [value, angle] : cases) {
    device.changeState([&](kg::device::State& s) { s.orientation = value; });
    auto orientation = UIDevice_Orientation::current();
    EXPECT_LT(circularDistance(orientation->orientationAngle(), angle), 1e-5) << value;
    EXPECT_LT(circularDistance(orientation->orientationAngleRelativeToOrientation(value), 0), 1e-5)
        << value;
  }
}

TEST_F(Orientation, TiltedSampleFollowsTheRemainderRule) {
  // A sample whose angle is 3.2 radians: π/2 − atan2(−y, x) = 3.2.
  const double theta = pi / 2 - 3.2;
  device.changeState([&](kg::device::State& s) {
    s.tiltSet = true;
    s.tiltX = std::cos(theta);
    s.tiltY = -std::sin(theta);
    s.tiltZ = 0;
  });
  auto orientation = UIDevice_Orientation::current();
  EXPECT_NEAR(orientation->orientationAngle(), 3.2, 1e-5);
  EXPECT_NEAR(orientation->orientationAngleRelativeToOrientation(1), 3.2 - 2 * pi, 1e-5);
  EXPECT_NEAR(orientation->orientationAngleRelativeToOrientation(4), 3.2 - pi / 2, 1e-5);
  EXPECT_NEAR(orientation->orientationAngleRelativeToOrientation(2), 3.2 - pi, 1e-5);
}

TEST_F(Orientation, GivesThePreviousDelegateBack) {
  auto previous = std::make_shared<Counter>();
  auto accelerometer = UIAccelerometer::sharedAccelerometer();
  accelerometer->setDelegate(previous);
  UIDevice_Orientation::current()->orientationAngle();
  EXPECT_EQ(accelerometer->delegate().lock(), previous);
  EXPECT_EQ(previous->samples, 0);
  // It goes on receiving samples afterwards.
  NSRunLoop::currentRunLoop().runFor(accelerometer->updateInterval() * 2.5);
  EXPECT_GE(previous->samples, 2);
  accelerometer->setDelegate({});
}

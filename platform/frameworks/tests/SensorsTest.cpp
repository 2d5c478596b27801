// Location managers and the accelerometer follow the device's state through
// the run loop.
#include <CoreLocation/CLLocationManager.h>
#include <Foundation/NSRunLoop.h>
#include <KGDevice/RadioOwner.h>
#include <KGDevice/State.h>
#include <KGRuntime/Clock.h>
#include <KGTesting/TemporaryDevice.h>
#include <UIKit/UIAccelerometer.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

struct Recorder : CLLocationManagerDelegate {
  std::vector<std::shared_ptr<CLLocation>> fixes;
  std::vector<std::shared_ptr<CLLocation>> previous;
  std::vector<NSError> errors;
  void locationManager_didUpdateToLocation(const std::shared_ptr<CLLocationManager>&,
                                           const std::shared_ptr<CLLocation>& fix,
                                           const std::shared_ptr<CLLocation>& old) override {
    fixes.push_back(fix);
    previous.push_back(old);
  }
  void locationManager_didFailWithError(const std::shared_ptr<CLLocationManager>&,
                                        const NSError& error) override {
    errors.push_back(error);
  }
};

// Serves the run loop until nothing more is delivered: notifications from
// this process arrive on the next passes.
void settle() {
  for (int i = 0; i < 4; ++i) kg::advanceVirtualClock(0);
}

kg::device::LocationFix fixAt(double latitude, double longitude, double altitude = 0,
                              double speed = 0) {
  kg::device::LocationFix f;
  f.latitude = latitude;
  f.longitude = longitude;
  f.altitude = altitude;
  f.speed = speed;
  f.timestamp = 1325775845;
  return f;
}

class SensorsTest : public kg::testing::TemporaryDeviceTest {
 protected:
  static void SetUpTestSuite() { kg::useVirtualClock(); }
  void SetUp() override {
    kg::device::writeProfile(*kg::device::presetProfile("iPhone3,1"));
    manager_ = kg::plainInit<CLLocationManager>();
    recorder_ = std::make_shared<Recorder>();
    manager_->setDelegate(recorder_);
  }
  std::shared_ptr<CLLocationManager> manager_;
  std::shared_ptr<Recorder> recorder_;
};

TEST_F(SensorsTest, AStartedManagerGetsTheCurrentFixThenOneDeliveryPerChange) {
  manager_->startUpdatingLocation();
  EXPECT_TRUE(recorder_->fixes.empty());  // never inside the call
  settle();
  ASSERT_EQ(recorder_->fixes.size(), 1u);
  EXPECT_DOUBLE_EQ(recorder_->fixes[0]->coordinate().latitude, 37.33182);  // the model's default
  EXPECT_EQ(recorder_->previous[0], nullptr);
  EXPECT_DOUBLE_EQ(recorder_->fixes[0]->timestamp(), kg::wallNow());

  kg::advanceVirtualClock(100);
  ASSERT_TRUE(kg::device::setLocation(fixAt(48.8584, 2.2945, 35, 3.9)));
  settle();
  ASSERT_EQ(recorder_->fixes.size(), 2u);
  const auto& fix = *recorder_->fixes[1];
  EXPECT_DOUBLE_EQ(fix.coordinate().latitude, 48.8584);
  EXPECT_DOUBLE_EQ(fix.coordinate().longitude, 2.2945);
  EXPECT_DOUBLE_EQ(fix.altitude(), 35);
  EXPECT_DOUBLE_EQ(fix.speed(), 3.9);
  EXPECT_DOUBLE_EQ(fix.timestamp(), kg::wallNow()) << "the virtual time, not the host's";
  EXPECT_EQ(recorder_->previous[1], recorder_->fixes[0]);
  EXPECT_EQ(manager_->location(), recorder_->fixes[1]);
  settle();
  EXPECT_EQ(recorder_->fixes.size(), 2u);

  // Error 1 reaches the failure callback once, with CoreLocation's domain.
  ASSERT_TRUE(kg::device::setLocationError(kCLErrorDenied));
  settle();
  ASSERT_EQ(recorder_->errors.size(), 1u);
  EXPECT_EQ(recorder_->errors[0].code, 1);
  EXPECT_EQ(recorder_->errors[0].domain, kCLErrorDomain);
  EXPECT_EQ(recorder_->fixes.size(), 2u);

  // A stopped manager hears nothing.
  manager_->stopUpdatingLocation();
  ASSERT_TRUE(kg::device::setLocation(fixAt(1, 1)));
  settle();
  EXPECT_EQ(recorder_->fixes.size(), 2u);
  EXPECT_EQ(recorder_->errors.size(), 1u);
}

TEST_F(SensorsTest, TheDistanceFilterHoldsBackSmallMoves) {
  manager_->setDistanceFilter(1000);
  manager_->startUpdatingLocation();
  settle();
  ASSERT_TRUE(kg::device::setLocation(fixAt(37.33190, -122.03118)));  // about 9 m
  settle();
  EXPECT_EQ(recorder_->fixes.size(), 1u);
  ASSERT_TRUE(kg::device::setLocation(fixAt(37.4, -122.03118)));  // about 7.5 km
  settle();
  EXPECT_EQ(recorder_->fixes.size(), 2u);
}

TEST_F(SensorsTest, LocationServicesOffDeniesAndTheClassMethodsAreFoundByName) {
  kg::device::RadioOwner owner;
  auto cls =
      std::dynamic_pointer_cast<CLLocationManagerClass>(NSClassFromString("CLLocationManager"));
  ASSERT_TRUE(cls);
  EXPECT_TRUE(cls->locationServicesEnabled());
  manager_->startUpdatingLocation();
  settle();
  cls->setLocationServicesEnabled(false);
  kg::advanceVirtualClock(0.3);
  settle();
  EXPECT_FALSE(CLLocationManager::locationServicesEnabled());
  ASSERT_EQ(recorder_->errors.size(), 1u);
  EXPECT_EQ(recorder_->errors[0].code, kCLErrorDenied);
  // Back on, the manager is told where the device is again.
  cls->setLocationServicesEnabled(true);
  kg::advanceVirtualClock(0.3);
  settle();
  EXPECT_EQ(recorder_->fixes.size(), 2u);
}

struct Samples : UIAccelerometerDelegate {
  std::vector<std::shared_ptr<UIAcceleration>> got;
  void accelerometer_didAccelerate(const std::shared_ptr<UIAccelerometer>&,
                                   const std::shared_ptr<UIAcceleration>& a) override {
    got.push_back(a);
  }
};

TEST_F(SensorsTest, TheAccelerometerGivesGravityOfTheOrientationOrTheSetTilt) {
  auto accelerometer = UIAccelerometer::sharedAccelerometer();
  auto samples = std::make_shared<Samples>();
  accelerometer->setUpdateInterval(0.5);
  accelerometer->setDelegate(samples);
  kg::advanceVirtualClock(0.4);
  EXPECT_TRUE(samples->got.empty());
  kg::advanceVirtualClock(0.1);
  ASSERT_EQ(samples->got.size(), 1u);
  EXPECT_EQ(samples->got[0]->y(), -1);  // portrait

  struct Case {
    int orientation;
    double x, y;
  };
  for (Case c : {Case{2, 0, 1}, Case{3, -1, 0}, Case{4, 1, 0}}) {
    kg::device::updateState([&](kg::device::State& s) { s.orientation = c.orientation; });
    kg::advanceVirtualClock(0.5);
    EXPECT_EQ(samples->got.back()->x(), c.x) << c.orientation;
    EXPECT_EQ(samples->got.back()->y(), c.y) << c.orientation;
  }
  ASSERT_TRUE(kg::device::setTilt(0.5, -0.5, -0.7));
  kg::advanceVirtualClock(0.5);
  EXPECT_EQ(samples->got.back()->x(), 0.5);
  EXPECT_EQ(samples->got.back()->z(), -0.7);

  size_t count = samples->got.size();
  accelerometer->setDelegate({});
  kg::advanceVirtualClock(2);
  EXPECT_EQ(samples->got.size(), count);
}

}  // namespace

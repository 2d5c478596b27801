#pragma once
// A location fix.
#include <Foundation/NSDate.h>
#include <Foundation/NSObject.h>

#include <memory>

using CLLocationDegrees = double;
using CLLocationDistance = double;
using CLLocationAccuracy = double;
using CLLocationSpeed = double;
using CLLocationDirection = double;

struct CLLocationCoordinate2D {
  CLLocationDegrees latitude;
  CLLocationDegrees longitude;
};

inline constexpr CLLocationAccuracy kCLLocationAccuracyBestForNavigation = -2;
inline constexpr CLLocationAccuracy kCLLocationAccuracyBest = -1;
inline constexpr CLLocationAccuracy kCLLocationAccuracyNearestTenMeters = 10;
inline constexpr CLLocationAccuracy kCLLocationAccuracyHundredMeters = 100;
inline constexpr CLLocationAccuracy kCLLocationAccuracyKilometer = 1000;
inline constexpr CLLocationAccuracy kCLLocationAccuracyThreeKilometers = 3000;
inline constexpr CLLocationDistance kCLDistanceFilterNone = -1;

class CLLocation : public NSObject {
 public:
  CLLocation(CLLocationCoordinate2D coordinate, CLLocationDistance altitude,
             CLLocationAccuracy horizontalAccuracy, CLLocationAccuracy verticalAccuracy,
             CLLocationDirection course, CLLocationSpeed speed, double timestamp)
      : coordinate_(coordinate),
        altitude_(altitude),
        horizontalAccuracy_(horizontalAccuracy),
        verticalAccuracy_(verticalAccuracy),
        course_(course),
        speed_(speed),
        timestamp_(timestamp) {}

  CLLocationCoordinate2D coordinate() const { return coordinate_; }
  CLLocationDistance altitude() const { return altitude_; }  // metres
  CLLocationAccuracy horizontalAccuracy() const { return horizontalAccuracy_; }
  CLLocationAccuracy verticalAccuracy() const { return verticalAccuracy_; }
  CLLocationDirection course() const { return course_; }
  CLLocationSpeed speed() const { return speed_; }  // metres per second
  // When the fix was taken, in seconds since 1970.
  double timestamp() const { return timestamp_; }

 private:
  CLLocationCoordinate2D coordinate_;
  CLLocationDistance altitude_;
  CLLocationAccuracy horizontalAccuracy_, verticalAccuracy_;
  CLLocationDirection course_;
  CLLocationSpeed speed_;
  double timestamp_;
};

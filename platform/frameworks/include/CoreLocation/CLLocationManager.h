#pragma once
// The location manager. A started manager delivers the device's location on
// the run loop of the thread that started it: the current fix at once (on the
// next pass), then each new fix that `kgsim location` sets and that moved at
// least `distanceFilter` metres; an error set with `kgsim location error CODE`
// (or location services switched off, kCLErrorDenied) reaches
// locationManager:didFailWithError:. A fix changed while the manager is
// stopped is not delivered later.
//
// The class is also registered by name ("CLLocationManager") with its class
// methods on CLLocationManagerClass, for callers that look it up at run time.
#include <CoreLocation/CLError.h>
#include <CoreLocation/CLLocation.h>
#include <Foundation/NSError.h>
#include <Foundation/NSObject.h>

#include <memory>

class CLLocationManager;

class CLLocationManagerDelegate {
 public:
  virtual ~CLLocationManagerDelegate() = default;
  virtual void locationManager_didUpdateToLocation(
      const std::shared_ptr<CLLocationManager>& /*manager*/,
      const std::shared_ptr<CLLocation>& /*newLocation*/,
      const std::shared_ptr<CLLocation>& /*oldLocation*/) {}
  virtual void locationManager_didFailWithError(
      const std::shared_ptr<CLLocationManager>& /*manager*/, const NSError& /*error*/) {}
};

class CLLocationManager : public NSObject {
 public:
  ~CLLocationManager() override;

  // Whether location services are on for the device (the radio owner's
  // switch); setting asks the owner for the change.
  static bool locationServicesEnabled();
  static void setLocationServicesEnabled(bool enabled);

  std::weak_ptr<CLLocationManagerDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<CLLocationManagerDelegate> delegate) {
    delegate_ = std::move(delegate);
  }
  CLLocationAccuracy desiredAccuracy() const { return desiredAccuracy_; }
  void setDesiredAccuracy(CLLocationAccuracy accuracy) { desiredAccuracy_ = accuracy; }
  CLLocationDistance distanceFilter() const { return distanceFilter_; }
  void setDistanceFilter(CLLocationDistance filter) { distanceFilter_ = filter; }

  void startUpdatingLocation();
  void stopUpdatingLocation();
  // The last fix delivered to this manager; nothing before the first.
  std::shared_ptr<CLLocation> location() const { return location_; }

 private:
  struct Watch;
  void deliver();
  std::weak_ptr<CLLocationManagerDelegate> delegate_;
  CLLocationAccuracy desiredAccuracy_ = kCLLocationAccuracyBest;
  CLLocationDistance distanceFilter_ = kCLDistanceFilterNone;
  std::shared_ptr<CLLocation> location_;
  std::shared_ptr<Watch> watch_;
};

class CLLocationManagerClass : public NSClass {
 public:
  using NSClass::NSClass;
  virtual bool locationServicesEnabled() const = 0;
  virtual void setLocationServicesEnabled(bool enabled) const = 0;
};

#include <CoreFoundation/CFNotificationCenter.h>
#include <CoreLocation/CLLocationManager.h>
#include <Foundation/NSRunLoop.h>
#include <KGDevice/State.h>
#include <KGRuntime/Clock.h>

#include <cmath>

namespace {

using kg::device::Radio;

// When the fix was made. The time a fix was set at is the host's, so on the
// virtual clock the moment of delivery stands for it.
double fixTime(const kg::device::LocationFix& fix) {
  return fix.timestamp > 0 && !kg::usingVirtualClock() ? fix.timestamp : kg::wallNow();
}

// Metres between two fixes on a sphere the size of the earth.
double distanceBetween(const CLLocationCoordinate2D& a, const CLLocationCoordinate2D& b) {
  constexpr double kEarthRadius = 6371000, kRadians = M_PI / 180;
  double dLat = (b.latitude - a.latitude) * kRadians;
  double dLon = (b.longitude - a.longitude) * kRadians;
  double h = std::sin(dLat / 2) * std::sin(dLat / 2) + std::cos(a.latitude * kRadians) *
                                                           std::cos(b.latitude * kRadians) *
                                                           std::sin(dLon / 2) * std::sin(dLon / 2);
  return 2 * kEarthRadius * std::asin(std::sqrt(std::min(1.0, h)));
}

NSError locationError(int code) {
  return {
      code, kCLErrorDomain,
      "The operation couldn’t be completed. (kCLErrorDomain error " + std::to_string(code) + ".)"};
}

class ManagerClass : public CLLocationManagerClass {
 public:
  using CLLocationManagerClass::CLLocationManagerClass;
  id createInstance() const override { return kg::plainInit<CLLocationManager>(); }
  bool locationServicesEnabled() const override {
    return CLLocationManager::locationServicesEnabled();
  }
  void setLocationServicesEnabled(bool enabled) const override {
    CLLocationManager::setLocationServicesEnabled(enabled);
  }
};

[[maybe_unused]] const bool registered = [] {
  NSRegisterClass(std::make_shared<ManagerClass>("CLLocationManager"));
  return true;
}();

}  // namespace

// A started manager's subscription: the device's location and radio
// notifications arrive on the main run loop and are handed to the loop of
// the thread that started the manager.
struct CLLocationManager::Watch {
  std::weak_ptr<CLLocationManager> manager;
  NSRunLoop* loop = nullptr;
  std::int64_t deliveredGeneration = -1;
  bool deliveredDenial = false;

  static void changed(CFNotificationCenterRef, void* observer, const char*, const void*,
                      const void*) {
    auto* watch = static_cast<Watch*>(observer);
    std::weak_ptr<CLLocationManager> manager = watch->manager;
    watch->loop->performBlock([manager] {
      if (auto m = manager.lock()) m->deliver();
    });
  }

  ~Watch() {
    CFNotificationCenterRemoveEveryObserver(CFNotificationCenterGetDarwinNotifyCenter(), this);
  }
};

CLLocationManager::~CLLocationManager() = default;

bool CLLocationManager::locationServicesEnabled() {
  return kg::device::radioEnabled(Radio::LocationServices);
}

void CLLocationManager::setLocationServicesEnabled(bool enabled) {
  kg::device::setRadioEnabled(Radio::LocationServices, enabled);
}

void CLLocationManager::startUpdatingLocation() {
  if (watch_) return;
  watch_ = std::make_shared<Watch>();
  watch_->manager = sharedAs<CLLocationManager>();
  watch_->loop = &NSRunLoop::currentRunLoop();
  auto center = CFNotificationCenterGetDarwinNotifyCenter();
  for (const char* name :
       {kg::device::kLocationChangedNotification, kg::device::kRadioChangedNotification}) {
    CFNotificationCenterAddObserver(center, watch_.get(), Watch::changed, name, nullptr,
                                    CFNotificationSuspensionBehaviorDeliverImmediately);
  }
  std::weak_ptr<CLLocationManager> weak = watch_->manager;
  watch_->loop->performBlock([weak] {
    if (auto m = weak.lock()) m->deliver();
  });
}

void CLLocationManager::stopUpdatingLocation() {
  watch_.reset();
}

void CLLocationManager::deliver() {
  if (!watch_) return;
  auto watch = watch_;
  auto state = kg::device::currentState();
  auto self = sharedAs<CLLocationManager>();
  auto delegate = delegate_.lock();
  if (!state.locationServices) {
    if (watch->deliveredDenial) return;
    watch->deliveredDenial = true;
    if (delegate) delegate->locationManager_didFailWithError(self, locationError(kCLErrorDenied));
    return;
  }
  bool wasDenied = watch->deliveredDenial;
  watch->deliveredDenial = false;
  if (state.locationGeneration == watch->deliveredGeneration && !wasDenied) return;
  watch->deliveredGeneration = state.locationGeneration;
  if (state.locationError >= 0) {
    if (delegate)
      delegate->locationManager_didFailWithError(self, locationError(state.locationError));
    return;
  }
  auto fix = kg::device::currentLocation(kg::device::currentProfile(), state);
  CLLocationCoordinate2D coordinate{fix.latitude, fix.longitude};
  if (location_ && distanceFilter_ > 0 &&
      distanceBetween(location_->coordinate(), coordinate) < distanceFilter_) {
    return;
  }
  auto fresh = std::make_shared<CLLocation>(coordinate, fix.altitude, fix.horizontalAccuracy,
                                            fix.verticalAccuracy, -1, fix.speed, fixTime(fix));
  auto old = std::exchange(location_, fresh);
  if (delegate) delegate->locationManager_didUpdateToLocation(self, fresh, old);
}

// The location and the tilt that kgsim sets for the device.
#include <CoreFoundation/notify.h>
#include <KGDevice/State.h>

namespace kg::device {
namespace {

bool changeAndPost(const std::function<void(State&)>& change, const char* notification) {
  if (!updateState(change)) return false;
  notify_post(notification);
  return true;
}

}  // namespace

LocationFix currentLocation(const Profile& profile, const State& state) {
  if (state.locationSet) return state.location;
  LocationFix fix;
  fix.latitude = profile.defaultLatitude;
  fix.longitude = profile.defaultLongitude;
  fix.altitude = profile.defaultAltitude;
  fix.speed = profile.defaultSpeed;
  fix.horizontalAccuracy = fix.verticalAccuracy = profile.locationAccuracy;
  fix.timestamp = state.bootTime;
  return fix;
}

bool setLocation(const LocationFix& fix) {
  return changeAndPost(
      [&](State& s) {
        s.locationSet = true;
        s.location = fix;
        s.locationError = -1;
        ++s.locationGeneration;
      },
      kLocationChangedNotification);
}

bool setLocationError(int code) {
  return changeAndPost(
      [&](State& s) {
        s.locationError = code;
        ++s.locationGeneration;
      },
      kLocationChangedNotification);
}

bool setTilt(double x, double y, double z) {
  return changeAndPost(
      [&](State& s) {
        s.tiltSet = true;
        s.tiltX = x;
        s.tiltY = y;
        s.tiltZ = z;
      },
      kTiltChangedNotification);
}

bool clearTilt() {
  return changeAndPost([](State& s) { s.tiltSet = false; }, kTiltChangedNotification);
}

}  // namespace kg::device

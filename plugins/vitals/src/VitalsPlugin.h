#pragma once
// The Vitals page: 28 rows of device statistics in a scroll view that pages
// vertically, four rows a screen. With location services on for the plugin
// it takes one location fix when it is made and stores it as texts in the
// Vitals settings file, from which the location rows read it.
#include <CoreLocation/CLLocationManager.h>
#include <UIKit/UIView.h>

#include <memory>
#include <string>

#include "RvSysLabel.h"

class VitalsPlugin : public UIView, public CLLocationManagerDelegate {
 public:
  const char* className() const override { return "VitalsPlugin"; }
  // The frame is not used: the page sets its own, the widget then moves it.
  bool initWithFrame(const CGRect& frame) override;

  void locationManager_didUpdateToLocation(const std::shared_ptr<CLLocationManager>& manager,
                                           const std::shared_ptr<CLLocation>& newLocation,
                                           const std::shared_ptr<CLLocation>& oldLocation) override;
  void locationManager_didFailWithError(const std::shared_ptr<CLLocationManager>& manager,
                                        const NSError& error) override;

  // Now, as "month/day/year @ short time" in the current locale.
  static std::string DateAndTime();

  // Present only while location services are on for the plugin.
  const std::shared_ptr<CLLocationManager>& locationManager() const { return locationManager_; }
  void setLocationManager(std::shared_ptr<CLLocationManager> manager) {
    locationManager_ = std::move(manager);
  }
  // The row made last; the scroll view owns the rows.
  std::shared_ptr<RvSysLabel> sysLabel() const { return sysLabel_.lock(); }
  void setSysLabel(const std::shared_ptr<RvSysLabel>& row) { sysLabel_ = row; }

 private:
  void startLocationFix();

  std::shared_ptr<CLLocationManager> locationManager_;
  std::weak_ptr<RvSysLabel> sysLabel_;
};

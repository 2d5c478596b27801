/*
 * Builds the page's rows and stores one location fix as texts. Making the page creates one shared
 * reading, hands it to the rows and, if the location setting is on, starts a location manager with
 * the page as its delegate. The manager later reports a fix, which is formatted and merged into
 * the settings file, or an error, which is only logged; either callback ends the updates. The
 * callbacks do not touch the rows, so a new fix shows when a later layout reads the file.
 */
#include "VitalsPlugin.h"

#include <Foundation/NSDate.h>
#include <Foundation/NSLog.h>
#include <KGDeviceFiles/PlistFile.h>
#include <PluginCommon/PageKit.h>
#include <Shared/Keys.h>
#include <Shared/Paths.h>

#include "VitalsRows.h"
#include "VitalsTexts.h"

KG_REGISTER_CLASS(VitalsPlugin);

bool VitalsPlugin::initWithFrame(const CGRect& frame) {
  if (!UIView::initWithFrame(frame)) return false;
  kg::plugin::setUpPage(*this);
  auto reading = std::make_shared<kg::vitals::SystemReading>();
  if (reading->setting(kg::shared::kVitalsPluginLocationServices)) startLocationFix();
  auto scrollView = kg::plugin::addPagingScrollView(*this, kg::vitals::kContentSize);
  for (int i = 0; i < kg::vitals::kRowCount; ++i) {
    auto row = std::make_shared<RvSysLabel>();
    row->initWithFrame(kg::vitals::rowFrame(i), reading);
    row->setTag(i);
    scrollView->addSubview(row);
    sysLabel_ = row;
  }
  return true;
}

void VitalsPlugin::startLocationFix() {
  locationManager_ = kg::plainInit<CLLocationManager>();
  locationManager_->setDelegate(sharedAs<VitalsPlugin>());
  locationManager_->setDesiredAccuracy(kCLLocationAccuracyBest);
  locationManager_->startUpdatingLocation();
}

void VitalsPlugin::locationManager_didUpdateToLocation(
    const std::shared_ptr<CLLocationManager>& manager,
    const std::shared_ptr<CLLocation>& newLocation,
    const std::shared_ptr<CLLocation>& /*oldLocation*/) {
  const auto coordinate = newLocation->coordinate();
  const auto texts = kg::vitals::locationTexts(coordinate.latitude, coordinate.longitude,
                                               newLocation->altitude(), newLocation->speed());
  // The stamp is the time at which this callback runs, not a time carried by the fix.
  const std::string stamp = DateAndTime();
  // A file that is not there (or not a dictionary) is left alone.
  plist::updateFile(kg::shared::kVitalsSettingsPath, [&](std::optional<plist::Value>& file) {
    // Only the four location keys are assigned below, so the switches and other keys in the same
    // dictionary keep their values.
    auto* settings = file ? file->asDictionary() : nullptr;
    if (!settings) return false;
    (*settings)[kg::shared::kKestrelgateLocationTimeStamp] = plist::Value(stamp);
    (*settings)[kg::shared::kKestrelgateLcoation] = plist::Value(texts.location);
    (*settings)[kg::shared::kKestrelgateLocationAltitude] = plist::Value(texts.altitude);
    (*settings)[kg::shared::kKestrelgateLcoationSpeed] = plist::Value(texts.speed);
    return true;
  });
  // Stops even when the file was left alone, so one page stores at most the fix it was waiting
  // for.
  manager->stopUpdatingLocation();
}

void VitalsPlugin::locationManager_didFailWithError(
    const std::shared_ptr<CLLocationManager>& manager, const NSError& error) {
  NSLog("Location Error: %@", kg::vitals::errorDescription(error));
  NSLog("%@", kg::vitals::locationErrorReason(error.code));
  manager->stopUpdatingLocation();
}

std::string VitalsPlugin::DateAndTime() {
  const NSDate now = NSDate::date();
  const auto date = kg::gregorianComponents(now);
  return kg::vitals::dateAndTimeText(date.month, date.day, date.year, kg::shortTimeString(now));
}

/*
 * Turns figures into the strings the rows show and a location fix stores. The functions depend
 * only on their arguments and read no device state, so the caller decides when a figure is taken.
 * Byte counts are scaled by powers of two in single precision.
 */
#include "VitalsTexts.h"

#include <Foundation/NSLog.h>

#include <cmath>
#include <limits>

namespace kg::vitals {

namespace {

constexpr const char* kDegreeSign = "\u00B0";

// "%d" of a double truncated toward zero, as the phone's conversion
// saturates: never undefined for a figure outside int.
int truncatedInt(double value) {
  // NaN has to go first: it fails both comparisons below and would reach the cast, which is
  // undefined for it.
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(std::numeric_limits<int>::max())) {
    return std::numeric_limits<int>::max();
  }
  if (value <= static_cast<double>(std::numeric_limits<int>::min())) {
    return std::numeric_limits<int>::min();
  }
  return static_cast<int>(value);
}

}  // namespace

std::string freeMemoryText(std::int64_t mebibytes) {
  return NSStringWithFormat("%d MB", mebibytes);
}

std::string trafficText(std::uint32_t bytes) {
  // A float holds 24 significant bits, so a large count is rounded before it is divided; two
  // decimals seldom show it. 1572864 bytes give "1.50 MB".
  const float mebibytes = static_cast<float>(bytes) / 1048576.0f;
  return NSStringWithFormat("%2.2f MB", mebibytes);
}

std::string capacityText(std::uint64_t bytes) {
  const float gibibytes = static_cast<float>(bytes) / 1073741824.0f;
  return NSStringWithFormat("%.2f GB", gibibytes);
}

std::string frequencyText(std::uint32_t hertz) {
  return std::to_string(hertz) + " hz";
}

std::string loadAverageText(std::optional<std::pair<double, double>> averages) {
  // Absent averages become a visible word, so the row is not mistaken for one showing a load of
  // zero.
  if (!averages) return "Error.";
  return NSStringWithFormat("%.2f, %.2f", averages->first, averages->second);
}

std::string dateAndTimeText(int month, int day, int year, std::string_view shortTime) {
  return NSStringWithFormat("%@ @ %@", NSStringWithFormat("%d/%d/%d", month, day, year), shortTime);
}

LocationTexts locationTexts(double latitude, double longitude, double altitude, double speed) {
  const std::string lat = NSStringWithFormat("%3.5f", latitude);
  const std::string lon = NSStringWithFormat("%3.5f", longitude);
  // For 37.5, -122.25, 30 and 2.9 the texts are "37.50000°, -122.25000°", "30 ft." and "2 MPH".
  return {NSStringWithFormat("%@%@, %@%@", lat, kDegreeSign, lon, kDegreeSign),
          NSStringWithFormat("%@ ft.", NSStringWithFormat("%g", altitude)),
          NSStringWithFormat("%@ MPH", NSStringWithFormat("%d", truncatedInt(speed)))};
}

std::string errorDescription(const NSError& error) {
  return NSStringWithFormat("Error Domain=%@ Code=%d \"%@\"", error.domain, error.code,
                            error.localizedDescription);
}

std::string_view locationErrorReason(int code) {
  // Codes 1 and 2 are CoreLocation's denied and network errors; any other, 0 included, gets the
  // general text.
  switch (code) {
    case 1:
      return "user has denied to use current Location";
    case 2:
      return "please check your network connection or that you are not in airplane mode";
    default:
      return "unknown network error";
  }
}

}  // namespace kg::vitals

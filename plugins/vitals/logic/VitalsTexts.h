#pragma once
// The value texts of the Vitals rows and of the stored location fix, from
// figures the caller has read.
#include <Foundation/NSError.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace kg::vitals {

// "%d MB" (-1 MB when free memory could not be read).
std::string freeMemoryText(std::int64_t mebibytes);
// A byte total ÷ 2^20 in single precision, "%2.2f MB".
std::string trafficText(std::uint32_t bytes);
// A file-system size ÷ 2^30 in single precision, "%.2f GB".
std::string capacityText(std::uint64_t bytes);
// The decimal number of hertz and " hz".
std::string frequencyText(std::uint32_t hertz);
// The 1- and 5-minute load averages, "%.2f, %.2f"; "Error." without them.
std::string loadAverageText(std::optional<std::pair<double, double>> averages);

// "month/day/year @ time", no leading zeros: 1/5/2012 @ 3:04 PM.
std::string dateAndTimeText(int month, int day, int year, std::string_view shortTime);

// What a location fix stores. Latitude and longitude "%3.5f" each with a
// degree sign, the altitude "%g" with " ft.", the speed's whole part
// (truncated toward zero) with " MPH"; the figures are stored as reported,
// without unit conversion.
struct LocationTexts {
  std::string location;
  std::string altitude;
  std::string speed;

  bool operator==(const LocationTexts&) const = default;
};
LocationTexts locationTexts(double latitude, double longitude, double altitude, double speed);

// An error as "%@" prints it: its domain, code and description.
std::string errorDescription(const NSError& error);
// The line logged after the error, by CoreLocation code.
std::string_view locationErrorReason(int code);

}  // namespace kg::vitals

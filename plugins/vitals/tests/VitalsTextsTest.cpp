// The Vitals rows' table, geometry and texts, without a device.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "TrafficTotals.h"
#include "VitalsRows.h"
#include "VitalsTexts.h"

using namespace kg::vitals;

namespace {

constexpr std::uint32_t kMiB = 1u << 20;

InterfaceCounters link(std::string name, std::uint32_t received, std::uint32_t sent = 0) {
  return {std::move(name), 18, received, sent};
}

}  // namespace

TEST(VitalsRows, EveryScreenShowsFourWholeRows) {
  for (int i = 0; i < kRowCount; ++i) {
    SCOPED_TRACE(i);
    const CGRect frame = rowFrame(i);
    const double screenTop = 90.0 * (i / kRowsPerScreen);
    // 2.4 + 22.4 × 24 falls a rounding error short of 540.
    EXPECT_GE(frame.origin.y, screenTop - 1e-9);
    EXPECT_LE(frame.origin.y + frame.size.height, screenTop + 90);
  }
  EXPECT_EQ(kContentSize.height, 90.0 * kRowCount / kRowsPerScreen);
  EXPECT_EQ(labelFrame(rowFrame(3)), CGRectMake(0, 0, 295, 20));
}

TEST(VitalsRows, TitlesAndPlaceholders) {
  struct Case {
    int tag;
    const char* title;
    const char* placeholder;  // nothing: none
  };
  const Case cases[] = {{0, "Free RAM", "... MB"},
                        {2, "WiFi IP", "..."},
                        {3, "WiFi Received", "..."},
                        {4, "WiFi Sent", nullptr},
                        {11, "Speed", nullptr},
                        {22, "CPU Frequency", nullptr},
                        {24, "Platform Code", nullptr},
                        {25, "Load Average", nullptr},
                        {26, "", nullptr},
                        {27, "", nullptr},
                        {28, "", nullptr},
                        {-1, "", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    EXPECT_EQ(rowTitle(c.tag), c.title);
    auto placeholder = rowPlaceholder(c.tag);
    EXPECT_EQ(placeholder.has_value(), c.placeholder != nullptr);
    if (placeholder && c.placeholder) {
      EXPECT_EQ(*placeholder, c.placeholder);
    }
  }
}

TEST(TrafficTotals, SumsLinkCountersByKindIn32Bits) {
  const auto totals = sumTraffic({
      link("lo0", 900 * kMiB, 900 * kMiB),
      link("en0", 5 * kMiB, 1 * kMiB),
      {"en0", 2, 7 * kMiB, 7 * kMiB},  // an address entry carries no counters of its own
      link("en1", 3 * kMiB, 2 * kMiB),
      link("pdp_ip0", 0xF0000000u, 10),
      link("pdp_ip1", 0x20000000u, 20),
      link("ppp0", 1, 1),
  });
  EXPECT_EQ(trafficText(totals.wifiReceived), "8.00 MB");
  EXPECT_EQ(trafficText(totals.wifiSent), "3.00 MB");
  // 0xF0000000 + 0x20000000 wraps to 0x10000000, as the phone's sum does.
  EXPECT_EQ(totals.wwanReceived, 0x10000000u);
  EXPECT_EQ(trafficText(totals.wwanReceived), "256.00 MB");
  EXPECT_EQ(totals.wwanSent, 30u);
  EXPECT_EQ(sumTraffic({}), TrafficTotals{});
}

TEST(VitalsTexts, RowValues) {
  EXPECT_EQ(trafficText(3000000000u), "2861.02 MB");
  EXPECT_EQ(trafficText(0), "0.00 MB");
  EXPECT_EQ(trafficText(std::numeric_limits<std::uint32_t>::max()), "4096.00 MB");
  EXPECT_EQ(freeMemoryText(123), "123 MB");
  EXPECT_EQ(freeMemoryText(-1), "-1 MB");
  EXPECT_EQ(capacityText(16ull << 30), "16.00 GB");
  EXPECT_EQ(capacityText(3ull << 29), "1.50 GB");
  EXPECT_EQ(frequencyText(800000000u), "800000000 hz");
  EXPECT_EQ(frequencyText(0), "0 hz");
  EXPECT_EQ(loadAverageText(std::pair{0.254, 1.5}), "0.25, 1.50");
  EXPECT_EQ(loadAverageText(std::nullopt), "Error.");
  EXPECT_EQ(dateAndTimeText(1, 5, 2012, "3:04 PM"), "1/5/2012 @ 3:04 PM");
  EXPECT_EQ(dateAndTimeText(12, 31, 2026, "23:59"), "12/31/2026 @ 23:59");
}

TEST(VitalsTexts, LocationFix) {
  struct Case {
    double latitude, longitude, altitude, speed;
    LocationTexts stored;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {37.331820,
       -122.031180,
       12.5,
       3.9,
       {"37.33182\u00B0, -122.03118\u00B0", "12.5 ft.", "3 MPH"}},
      {0, 0, 0, 0, {"0.00000\u00B0, 0.00000\u00B0", "0 ft.", "0 MPH"}},
      // The platform reports -1 for an unknown speed; toward zero, not down.
      {-33.8688, 151.2093, -4, -1, {"-33.86880\u00B0, 151.20930\u00B0", "-4 ft.", "-1 MPH"}},
      {1, 2, 1234567, -3.9, {"1.00000\u00B0, 2.00000\u00B0", "1.23457e+06 ft.", "-3 MPH"}},
      // Figures outside int's range saturate instead of being undefined.
      {1, 2, 3, 1e300, {"1.00000\u00B0, 2.00000\u00B0", "3 ft.", "2147483647 MPH"}},
      {1, 2, 3, nan, {"1.00000\u00B0, 2.00000\u00B0", "3 ft.", "0 MPH"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored.location);
    EXPECT_EQ(locationTexts(c.latitude, c.longitude, c.altitude, c.speed), c.stored);
  }
}

TEST(VitalsTexts, LocationErrors) {
  EXPECT_EQ(locationErrorReason(1), "user has denied to use current Location");
  EXPECT_EQ(locationErrorReason(2),
            "please check your network connection or that you are not in airplane mode");
  EXPECT_EQ(locationErrorReason(0), "unknown network error");
  EXPECT_EQ(locationErrorReason(3), "unknown network error");
  EXPECT_EQ(errorDescription({1, "kCLErrorDomain", "Denied."}),
            "Error Domain=kCLErrorDomain Code=1 \"Denied.\"");
}

/*
 * Checks how calls to features a device lacks are answered and logged. Stub functions go through
 * one macro, which returns the given fallback, and an observer collects the logged text. Five stub
 * calls and one direct report leave three messages, because a class and method already reported
 * stay silent.
 */
#include <Foundation/NSLog.h>
#include <KGDeviceFiles/NotAvailable.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

bool headingAvailable() {
  KG_NOT_AVAILABLE("TestLocationManager", "headingAvailable", false);
}
std::string carrierName() {
  KG_NOT_AVAILABLE("TestNetworkInfo", "carrierName", std::string());
}
void openURL(int* calls) {
  ++*calls;
  KG_NOT_AVAILABLE("TestApplication", "openURL:");
}

TEST(NotAvailable, LogsOncePerClassAndMethodAndReturnsTheEmptyAnswer) {
  std::vector<std::string> seen;
  kg::setLogObserver([&](std::string_view text) { seen.emplace_back(text); });
  EXPECT_FALSE(headingAvailable());
  EXPECT_FALSE(headingAvailable());
  EXPECT_EQ(carrierName(), "");
  int calls = 0;
  openURL(&calls);
  openURL(&calls);
  // The same method named from another place is still the same method.
  EXPECT_FALSE(kg::reportNotAvailable("TestLocationManager", "headingAvailable"));
  // The observer holds `seen` by reference, so it must go before the vector does.
  kg::setLogObserver(nullptr);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "TestLocationManager headingAvailable is not available on this device",
                      "TestNetworkInfo carrierName is not available on this device",
                      "TestApplication openURL: is not available on this device",
                  }));
}

}  // namespace

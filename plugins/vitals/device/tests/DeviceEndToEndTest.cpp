// The library on a device that kgsim made and booted: the boot time is the
// device's own and a radio switched with kgsim reaches every query.
#include <DeviceFormats.h>
#include <KGTesting/TemporaryDevice.h>
#include <VitalsDevice/DeviceFunctions.h>
#include <VitalsDevice/UIDevice+Reachability.h>
#include <gtest/gtest.h>

using namespace kg::devinfo;
using kg::testing::stateField;
using kg::testing::TemporaryDevice;

TEST(DeviceEndToEnd, UptimeAndRadiosOfABootedDevice) {
  auto device = TemporaryDevice::installed("iPhone3,1");
  EXPECT_EQ(getUptime(), "error");
  auto booted = device.boot();
  ASSERT_EQ(booted.status, 0) << booted.err;
  EXPECT_EQ(getUptime(), "0h 0min ago");

  UIDevice_Reachability reachability;
  const bool hasWiFiAddress = ipForInterface("en0") != kNotAvailable;
  EXPECT_TRUE(reachability.networkAvailable());

  ASSERT_EQ(device.kgsim({"radio", "wifi", "off"}).status, 0);
  ASSERT_TRUE(device.waitFor(stateField("WiFiEnabled", false)));
  EXPECT_EQ(ipForInterface("en0"), kNotAvailable);
  EXPECT_EQ(getWifiInfo(), kNotAvailable);
  EXPECT_FALSE(reachability.networkAvailable());
  EXPECT_FALSE(reachability.activeWLAN());

  ASSERT_EQ(device.kgsim({"radio", "wifi", "on"}).status, 0);
  ASSERT_TRUE(device.waitFor(stateField("WiFiEnabled", true)));
  EXPECT_EQ(ipForInterface("en0") != kNotAvailable, hasWiFiAddress);
  EXPECT_TRUE(reachability.networkAvailable());
}

// Capabilities come from GraphicsServices on the device: a process that
// finds no library answers no and nothing, and one that finds it answers the
// model's table in the library's key order. Its own program, since a loaded
// library stays loaded.
#include <CapabilityKeys.h>
#include <GraphicsServices/GraphicsServices.h>
#include <VitalsDevice/UIDevice+Capabilities.h>
#include <gtest/gtest.h>

#include "LibraryDevice.h"

using namespace kg::devinfo;
using kg::testing::LibraryDevice;

TEST(Capabilities, WithoutAndThenWithGraphicsServices) {
  LibraryDevice device("iPhone4,1");
  UIDevice_Capabilities capabilities;
  EXPECT_FALSE(capabilities.supportsCapability("wifi"));
  EXPECT_FALSE(capabilities.fetchCapability(kMarketingNameKey));
  EXPECT_TRUE(capabilities.capabilityArray().empty());
  testing::internal::CaptureStdout();
  capabilities.scanCapabilities();
  const std::string bare = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(bare.starts_with("Device: (null)\n720p: No\n")) << bare;

  device.installFromPayload(kGraphicsServicesPath);
  const auto& table = device.profile().capabilities;
  std::vector<std::string> expected;
  for (const char* key : kCapabilityKeys) {
    auto found = table.find(key);
    if (found != table.end() && found->second.boolValue()) expected.emplace_back(key);
  }
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(capabilities.capabilityArray(), expected);

  auto name = capabilities.fetchCapability(kMarketingNameKey);
  ASSERT_TRUE(name && name->isString());
  testing::internal::CaptureStdout();
  capabilities.scanCapabilities();
  const std::string report = testing::internal::GetCapturedStdout();
  EXPECT_EQ(report, capabilityScanReport(*name->asString(), [&](std::string_view key) {
              return std::find(expected.begin(), expected.end(), key) != expected.end();
            }));
}

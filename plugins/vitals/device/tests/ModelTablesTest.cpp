#include <CapabilityKeys.h>
#include <ModelTables.h>
#include <gtest/gtest.h>

#include <set>

using namespace kg::devinfo;

struct ModelCase {
  const char* identifier;
  int type;
  const char* platformString;
  const char* platformCode;
  const char* deviceInfo;
  bool hasCellular;
  bool isiPhone4;
};

// Both maps and the marketing names differ on purpose: "iPhone4,1" is an
// "iPhone 5" to one and an "iPhone 4S" to the other.
TEST(ModelTables, IdentifiersThroughEveryMap) {
  const ModelCase cases[] = {
      {"iPhone1,1", 4, "iPhone 1G", "N68AP", "Original iPhone", true, false},
      {"iPhone1,2", 5, "iPhone 3G", "N82AP", "iPhone 3G", true, false},
      {"iPhone2,1", 6, "iPhone 3GS", "N88AP", "iPhone 3G[S]", true, false},
      {"iPhone3,1", 7, "iPhone 4", "N90AP, N92AP", "iPhone 4 (GSM)", true, true},
      {"iPhone3,2", 7, "iPhone 4", "N90AP, N92AP", "Unknown", true, true},
      {"iPhone3,3", 7, "iPhone 4", "N90AP, N92AP", "iPhone 4 (CDMA)", true, true},
      {"iPhone4,1", 8, "iPhone 5", "N94AP", "iPhone 4S", true, true},
      {"iPhone4,2", 8, "iPhone 5", "N94AP", "Unknown", true, false},
      {"iPhone5,1", 18, "Unknown iPhone", "Unknown, iPhone", "iPhone 5", true, false},
      {"iPhone1,3", 18, "Unknown iPhone", "Unknown, iPhone", "Unknown", true, false},
      {"iPod1,1", 9, "iPod touch 1G", "N45AP", "iPod touch 1st Gen", false, false},
      {"iPod2,1", 10, "iPod touch 2G", "N72AP", "iPod touch 2nd Gen", true, false},
      {"iPod3,1", 11, "iPod touch 3G", "N18AP", "iPod touch 3rd Gen", true, false},
      {"iPod4,1", 12, "iPod touch 4G", "N81AP", "iPod touch 4th Gen", true, false},
      {"iPod5,1", 19, "Unknown iPod", "Unknown, iPod", "Unknown", true, false},
      {"iPad1,1", 13, "iPad 1G", "K48AP", "iPad", false, false},
      {"iPad2,1", 14, "iPad 2G", "K93AP, K94AP, K95AP", "iPad 2 (WiFi)", false, false},
      {"iPad2,2", 14, "iPad 2G", "K93AP, K94AP, K95AP", "iPad 2 (GSM)", false, false},
      {"iPad2,3", 14, "iPad 2G", "K93AP, K94AP, K95AP", "iPad 2 (CDMA)", false, false},
      {"iPad3,1", 15, "iPad 3G", "Unknown, iPad 3", "Unknown", false, false},
      {"iPad4,1", 20, "Unknown iPad", "Unknown, iPad", "Unknown", false, false},
      {"iPad5,1", 20, "Unknown iPad", "Unknown, iPad", "Unknown", true, false},
      {"AppleTV2,1", 16, "Apple TV 2G", "K66AP", "Unknown", true, false},
      {"AppleTV3,1", 0, "Unknown iOS device", "Unkown", "Unknown", true, false},
      {"iFPGA", 21, "iFPGA", "Unknown", "Unknown", true, false},
      {"iFPGA2", 0, "Unknown iOS device", "Unkown", "Unknown", true, false},
      {"", 0, "Unknown iOS device", "Unkown", "Unknown", true, false},
      {"Watch1,1", 0, "Unknown iOS device", "Unkown", "Unknown", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.identifier);
    const int type = platformTypeFor(c.identifier, 320);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(platformStringFor(type), c.platformString);
    EXPECT_EQ(platformCodeFor(type), c.platformCode);
    EXPECT_EQ(deviceInfoFor(c.identifier), c.deviceInfo);
    EXPECT_EQ(hasCellularFor(c.identifier), c.hasCellular);
    EXPECT_EQ(isiPhone4For(c.identifier), c.isiPhone4);
  }
}

TEST(ModelTables, SimulatorsByScreenWidth) {
  EXPECT_EQ(platformTypeFor("x86_64", 1024), UIDeviceiPhoneSimulatoriPad);
  EXPECT_EQ(platformStringFor(UIDeviceiPhoneSimulatoriPad), "iPad Simulator");
  EXPECT_EQ(platformCodeFor(UIDeviceiPhoneSimulatoriPad), "Unknown, iPad Simulator");
  EXPECT_EQ(platformTypeFor("x86_64", 768), UIDeviceiPhoneSimulatoriPad);
  EXPECT_EQ(platformTypeFor("x86_64", 767.5), UIDeviceiPhoneSimulatoriPhone);
  EXPECT_EQ(platformTypeFor("i386", 320), UIDeviceiPhoneSimulatoriPhone);
  EXPECT_EQ(platformStringFor(UIDeviceiPhoneSimulatoriPhone), "iPhone Simulator");
  EXPECT_EQ(deviceInfoFor("i386"), "Simulator");
  EXPECT_EQ(deviceInfoFor("x86_64"), "Unknown");
  // Only the identifier's end marks a simulator.
  EXPECT_EQ(platformTypeFor("x86_64b", 1024), UIDeviceUnknown);
}

// 1 and 17 are never classified but still have names; anything outside the
// table is named as unknown, with "Unknown" rather than "Unkown" for a code.
TEST(ModelTables, TypesOutsideTheRules) {
  const std::pair<int, std::pair<const char*, const char*>> cases[] = {
      {1, {"iPhone Simulator", "Unknown, iPhone Simulator"}},
      {17, {"Unknown Apple TV", "Unknown, AppleTV"}},
      {22, {"Unknown iOS device", "Unknown"}},
      {-1, {"Unknown iOS device", "Unknown"}},
  };
  for (const auto& [type, names] : cases) {
    EXPECT_EQ(platformStringFor(type), names.first) << type;
    EXPECT_EQ(platformCodeFor(type), names.second) << type;
  }
}

TEST(CapabilityKeys, ListOrderAndScanReport) {
  EXPECT_EQ(std::set<std::string>(kCapabilityKeys.begin(), kCapabilityKeys.end()).size(), 61u);
  EXPECT_STREQ(kCapabilityKeys.front(), "720p");
  EXPECT_STREQ(kCapabilityKeys[25], "all-features");
  EXPECT_STREQ(kCapabilityKeys.back(), "telephony");

  // Asked in list order, answered in list order whatever the table's order.
  const std::set<std::string_view> table = {"wifi", "telephony", "720p", "gps"};
  auto supports = [&](std::string_view key) { return table.contains(key); };
  EXPECT_EQ(supportedCapabilities(supports),
            (std::vector<std::string>{"720p", "gps", "wifi", "telephony"}));

  const std::string report = capabilityScanReport("iPhone 4", supports);
  EXPECT_TRUE(report.starts_with("Device: iPhone 4\n720p: Yes\narmv6: No\narmv7: No\n"));
  EXPECT_TRUE(report.ends_with("youtubePlugin: No\ntelephony: Yes\n"));
  EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 62);
  EXPECT_TRUE(capabilityScanReport(std::nullopt, supports).starts_with("Device: (null)\n720p"));
}

#include <NetworkFormats.h>
#include <ReachabilityRules.h>
#include <arpa/inet.h>
#include <gtest/gtest.h>

using namespace kg::devinfo;

namespace {

InterfaceEntry ipv4(std::string name, std::string address) {
  return {std::move(name), kFamilyIPv4, std::move(address), {}, {}};
}

}  // namespace

TEST(NetworkFormats, InterfaceAddresses) {
  const std::vector<InterfaceEntry> entries = {
      ipv4("lo0", "127.0.0.1"),
      ipv4("en0", "127.0.0.2"),
      {"en0", kFamilyIPv6, "fe80::1", {}, {}},
      ipv4("en0", "192.168.1.4"),
      ipv4("en01", "10.9.9.9"),
      ipv4("en0", "192.168.1.5"),
      {"en0", 18, "00:1b:63:a0:0f:fe", {}, {}},
  };
  // The last IPv4 entry of the exact name wins.
  EXPECT_EQ(lastIPv4Address(entries, "en0"), "192.168.1.5");
  EXPECT_EQ(lastIPv4Address(entries, "en1"), "N/A");
  EXPECT_EQ(lastIPv4Address({}, "en0"), "N/A");
  // The WiFi address is the first one that is not loopback.
  EXPECT_EQ(firstNonLoopbackIPv4(entries, "en0"), "192.168.1.4");
  EXPECT_FALSE(firstNonLoopbackIPv4(entries, "lo0"));
}

TEST(NetworkFormats, DottedAddresses) {
  const auto address = parseDottedAddress("10.0.0.2");
  ASSERT_TRUE(address);
  EXPECT_EQ(*address, inet_addr("10.0.0.2"));
  EXPECT_EQ(dottedAddress(*address), "10.0.0.2");
  EXPECT_EQ(addressAndPort(*address, 80), "10.0.0.2:80");
  EXPECT_EQ(parseDottedAddress("255.255.255.255"), 0xffffffffu);
  for (const char* text : {"", "10.0.0", "10.0.0.2.", "10.0.0.256", "10.0..2", "a.b.c.d",
                           " 10.0.0.2", "10.0.0.2 ", "10.0.0.-2", "10.0.0.0002"}) {
    EXPECT_FALSE(parseDottedAddress(text)) << '"' << text << '"';
  }
  EXPECT_EQ(localHostName("iphone"), "iphone.local");
}

TEST(NetworkFormats, LinkAddressFromInterfaceMessage) {
  std::vector<std::uint8_t> data(kInterfaceMessageHeaderSize, 0xEE);
  // Link-level socket address: length, family, index (2), type, name length
  // 3, address length 6, selector length, then "en0" and the address.
  const std::uint8_t link[] = {20,  18,   1,    0,    6,    3,    6,    0, 'e', 'n',
                               '0', 0x00, 0x1b, 0x63, 0xa0, 0x0f, 0xfe, 0, 0,   0};
  data.insert(data.end(), std::begin(link), std::end(link));
  const auto mac = linkAddressFromInterfaceMessage(data);
  ASSERT_TRUE(mac);
  EXPECT_EQ(*mac, (std::array<std::uint8_t, 6>{0x00, 0x1b, 0x63, 0xa0, 0x0f, 0xfe}));

  // Too short for the address that the name length points at.
  data.resize(kInterfaceMessageHeaderSize + 16);
  EXPECT_FALSE(linkAddressFromInterfaceMessage(data));
  data.resize(kInterfaceMessageHeaderSize + 3);
  EXPECT_FALSE(linkAddressFromInterfaceMessage(data));
}

TEST(NetworkFormats, RegistryDataPieces) {
  const std::string serial("C8QH1234DDP7\0", 13);
  EXPECT_EQ(splitRegistryData({reinterpret_cast<const std::uint8_t*>(serial.data()), 13}),
            (std::vector<std::string>{"C8QH1234DDP7", ""}));
  const std::string two("ab\0cd", 5);
  EXPECT_EQ(splitRegistryData({reinterpret_cast<const std::uint8_t*>(two.data()), 5}),
            (std::vector<std::string>{"ab", "cd"}));
  EXPECT_FALSE(splitRegistryData({}));
}

TEST(NetworkFormats, InterfaceListingOfTheOpenedLink) {
  const std::vector<InterfaceEntry> entries = {
      ipv4("lo0", "127.0.0.1"),
      {"en0", kFamilyIPv6, "fe80::1", {}, {}},
      {"pdp_ip0", kFamilyIPv4, "10.1.2.3", "255.255.255.0", "10.1.2.255"},
      {"en0", kFamilyIPv6, "fe80::2", {}, {}},
      ipv4("en0", "192.168.1.4"),
  };
  EXPECT_EQ(interfaceListingText(entries),
            "ipv6 interface name en0, source IP addr fe80::1 \n\n"
            "ipv4 interface name pdp_ip0, source IP addr 10.1.2.3 "
            "netmask IP addr 255.255.255.0 dest/broadcast IP addr 10.1.2.255.\n\n");
  EXPECT_EQ(interfaceListingText({ipv4("en0", "192.168.1.4")}),
            "ipv4 interface name en0, source IP addr 192.168.1.4 ");
}

TEST(ReachabilityRules, FlagsAndHostAddresses) {
  const struct {
    std::uint32_t flags;
    bool available, wwan;
  } cases[] = {
      {0, false, false},
      {kReachabilityReachable, true, false},
      {kReachabilityReachable | kReachabilityConnectionRequired, false, false},
      {kReachabilityReachable | kReachabilityIsWWAN, true, true},
      {kReachabilityIsWWAN, false, false},
      {kReachabilityReachable | kReachabilityConnectionRequired | kReachabilityIsWWAN, false,
       false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(networkAvailableFromFlags(c.flags), c.available) << c.flags;
    EXPECT_EQ(activeWWANFromFlags(c.flags), c.wwan) << c.flags;
  }
  EXPECT_TRUE(networkAvailableByHost(2, "127.0.0.1"));
  EXPECT_TRUE(networkAvailableByHost(0, std::nullopt));
  EXPECT_FALSE(networkAvailableByHost(1, "127.0.0.1"));
  EXPECT_TRUE(networkAvailableByHost(1, "192.168.1.4"));
}

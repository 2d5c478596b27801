#include <DeviceFormats.h>
#include <gtest/gtest.h>

using namespace kg::devinfo;

TEST(DeviceFormats, DiskSpaceUnitsChangeOnlyAbove1024) {
  const struct {
    std::uint32_t blockSize;
    std::uint64_t blocks;
    const char* text;
  } cases[] = {
      {1, 0, "0.00 KB"},
      {1, 5, "5.00 KB"},
      {1, 1024, "1024.00 KB"},
      {1, 1025, "1.00 KB"},
      {1024, 512, "512.00 KB"},
      {1, 1u << 20, "1024.00 KB"},
      {1, (1u << 20) + 1, "1.00 MB"},
      {4096, 4416, "17.25 MB"},
      {4096, 256, "1024.00 KB"},
      {4096, 257, "1.00 MB"},
      {1, 1ull << 30, "1024.00 MB"},
      {4096, 2736783, "10.44 GB"},
      // Gigabytes are the last unit.
      {4096, 1ull << 32, "16384.00 GB"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(availableDiskSpaceText(c.blockSize, c.blocks), c.text)
        << c.blockSize << " x " << c.blocks;
  }
  EXPECT_EQ(freeSpaceText("1.50 GB", "200.00 MB"), "1.50 GB on /var, 200.00 MB on /");
}

TEST(DeviceFormats, UptimeHoursAndMinutes) {
  const std::int64_t boot = 1'000'000;
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "0h 0min ago"},
      {59, "0h 0min ago"},
      {420, "0h 7min ago"},
      {3599, "0h 59min ago"},
      {3600, "1h 0min ago"},
      {3660, "1h 1min ago"},
      {27 * 3600 + 180, "27h 3min ago"},
  };
  for (const auto& [seconds, text] : cases) EXPECT_EQ(uptimeText(boot, boot + seconds), text);
  EXPECT_EQ(uptimeText(std::nullopt, boot), "error");
}

// Whole mebibytes, truncated; a phone's 32-bit sum would wrap above 4 GiB,
// which a larger device must not show as a small figure.
TEST(DeviceFormats, FreeMemoryInMebibytes) {
  EXPECT_EQ(freeMemoryMebibytes(100, 156, 4096), 1);
  EXPECT_EQ(freeMemoryMebibytes(100, 155, 4096), 0);
  EXPECT_EQ(freeMemoryMebibytes(0, 0, 4096), 0);
  EXPECT_EQ(freeMemoryMebibytes(1u << 20, 1u << 20, 4096), 8192);
}

TEST(DeviceFormats, CommasForNumber) {
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1,000"},
      {1001, "1,001"},
      {12345, "12,345"},
      {1200000, "1,200,000"},
      {1000000000, "1,000,000,000"},
      {-1234567, "-1234567"},
      {9223372036854775807, "9,223,372,036,854,775,807"},
  };
  for (const auto& [number, text] : cases) EXPECT_EQ(commasForNumber(number), text) << number;
}

TEST(DeviceFormats, CarrierWifiFirmwareAndMac) {
  EXPECT_EQ(carrierText("iPad", "Carrier"), "None");
  EXPECT_EQ(carrierText("iPod touch", std::nullopt), "None");
  EXPECT_EQ(carrierText("iPhone", "Kestrel Mobile"), "Kestrel Mobile");
  EXPECT_EQ(carrierText("iPhone", std::nullopt), "Unknown");
  EXPECT_EQ(carrierText("iPhone", ""), "Unknown");

  EXPECT_EQ(wifiInfoText("192.168.1.4", "Home"), "Home");
  EXPECT_EQ(wifiInfoText("N/A", "Home"), "N/A");
  EXPECT_EQ(wifiInfoText("192.168.1.4", ""), "N/A");
  EXPECT_EQ(wifiInfoText("192.168.1.4", std::nullopt), "N/A");

  EXPECT_EQ(firmwareText("5.0.1", "9A405"), "5.0.1 (9A405)");
  EXPECT_EQ(firmwareText("5.0.1", std::nullopt), "5.0.1 ((null))");

  const std::uint8_t mac[6] = {0x00, 0x1b, 0x63, 0xa0, 0x0f, 0xfe};
  EXPECT_EQ(macAddressText(mac), "00:1B:63:A0:0F:FE");
}

TEST(DeviceFormats, StoredTextsWithFallbacks) {
  const plist::Dictionary settings = {
      {"kKestrelgateLcoation", "30N 97W"},
      {"kKestrelgateLocationAltitude", 120},
  };
  EXPECT_EQ(storedText(settings, "kKestrelgateLcoation", "Unknown"), "30N 97W");
  EXPECT_EQ(storedText(settings, "kKestrelgateLocationAltitude", "0 ft."), "120");
  EXPECT_EQ(storedText(settings, "kKestrelgateLcoationSpeed", "0 MPH"), "0 MPH");
  EXPECT_EQ(storedText({}, "kKestrelgateLcoation", "Unknown"), "Unknown");
}

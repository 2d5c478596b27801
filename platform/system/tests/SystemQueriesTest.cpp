// The phone's kernel and host queries: identity from the profile, live
// figures from a fixture /proc, exactly.
#include <IOKit/IOKitLib.h>
#include <KGBSD/BSD.h>
#include <KGDevice/Profile.h>
#include <KGDevice/State.h>
#include <KGSystem/HostSources.h>
#include <KGTesting/TemporaryDevice.h>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

namespace bsd = kg::bsd;

void write(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

class SystemQueriesTest : public kg::testing::TemporaryDeviceTest {
 protected:
  void SetUp() override {
    proc_ = device_.outside() / "proc";
    write(proc_ / "meminfo",
          "MemTotal:        2048000 kB\nMemFree:          409600 kB\n"
          "Active:           512000 kB\nInactive:         204800 kB\n");
    write(proc_ / "loadavg", "0.25 1.50 2.75 1/100 4242\n");
    // lo carries a received byte count above 2^32.
    write(proc_ / "net" / "dev",
          "Inter-|   Receive                            |  Transmit\n"
          " face |bytes    packets errs drop fifo frame compressed multicast|bytes    packets\n"
          "    lo: 4294967396 10 0 0 0 0 0 0 5000 10 0 0 0 0 0 0\n"
          "  eth7: 1048576 20 0 0 0 0 0 0 2097152 30 0 0 0 0 0 0\n");
    write(proc_ / "net" / "route",
          "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\n"
          "eth7\t0000A8C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\n"
          "eth7\t00000000\t0100A8C0\t0003\t0\t0\t0\t00000000\n");
    kg::sys::setProcRoot(proc_);
    kg::device::writeProfile(*kg::device::presetProfile("iPhone4,1"));
    kg::device::updateState([](kg::device::State& s) { s.bootTime = 1325775845.25; });
  }
  void TearDown() override { kg::sys::setProcRoot({}); }

  // Phone interface name to its link entry's counters, and to its IPv4 addresses.
  std::map<std::string, bsd::if_data> counters_;
  std::map<std::string, int> addresses_;
  void listInterfaces() {
    counters_.clear();
    addresses_.clear();
    bsd::ifaddrs* list = nullptr;
    ASSERT_EQ(bsd::getifaddrs(&list), 0);
    for (auto* a = list; a; a = a->ifa_next) {
      if (a->ifa_addr->sa_family == bsd::AF_LINK) {
        counters_[a->ifa_name] = *static_cast<bsd::if_data*>(a->ifa_data);
      } else if (a->ifa_addr->sa_family == AF_INET) {
        EXPECT_EQ(a->ifa_addr->sa_len, sizeof(bsd::sockaddr_in));
        ++addresses_[a->ifa_name];
      }
    }
    bsd::freeifaddrs(list);
  }

  std::filesystem::path proc_;
};

std::string textByName(const char* name) {
  size_t size = 0;
  if (bsd::sysctlbyname(name, nullptr, &size, nullptr, 0) != 0) return "<error>";
  std::string buffer(size, '\0');
  if (bsd::sysctlbyname(name, buffer.data(), &size, nullptr, 0) != 0) return "<error>";
  return std::string(buffer.c_str());
}

std::uint32_t hardwareNumber(int number) {
  int mib[2] = {bsd::CTL_HW, number};
  std::uint32_t value = 0;
  size_t size = sizeof value;
  return bsd::sysctl(mib, 2, &value, &size, nullptr, 0) == 0 ? value : 0;
}

TEST_F(SystemQueriesTest, KernelVariablesAnswerTheProfileByNameAndNumber) {
  auto p = kg::device::currentProfile();
  EXPECT_EQ(textByName("hw.machine"), "iPhone4,1");
  EXPECT_EQ(textByName("hw.model"), "N94AP");
  EXPECT_EQ(hardwareNumber(bsd::HW_CPU_FREQ), 800000000u);
  EXPECT_EQ(hardwareNumber(bsd::HW_BUS_FREQ), static_cast<std::uint32_t>(p.busFrequency));
  EXPECT_EQ(hardwareNumber(bsd::HW_PHYSMEM), static_cast<std::uint32_t>(p.physicalMemory));
  EXPECT_EQ(hardwareNumber(bsd::HW_USERMEM), static_cast<std::uint32_t>(p.userMemory));

  int boot[2] = {bsd::CTL_KERN, bsd::KERN_BOOTTIME};
  timeval tv{};
  size_t size = sizeof tv;
  ASSERT_EQ(bsd::sysctl(boot, 2, &tv, &size, nullptr, 0), 0);
  EXPECT_EQ(tv.tv_sec, 1325775845);
  EXPECT_EQ(tv.tv_usec, 250000);

  // The phone's errors: a short buffer, an unknown variable, a write.
  char shortBuffer[4];
  size = sizeof shortBuffer;
  errno = 0;
  EXPECT_EQ(bsd::sysctlbyname("hw.machine", shortBuffer, &size, nullptr, 0), -1);
  EXPECT_EQ(errno, ENOMEM);
  EXPECT_EQ(textByName("hw.nosuchthing"), "<error>");
  EXPECT_EQ(errno, ENOENT);
  int value = 1;
  EXPECT_EQ(bsd::sysctlbyname("hw.machine", nullptr, &size, &value, sizeof value), -1);
  EXPECT_EQ(errno, EPERM);
}

TEST_F(SystemQueriesTest, TheRoutingInterfaceListCarriesEn0sLinkAddressWhereThePhoneHasIt) {
  unsigned index = bsd::if_nametoindex("en0");
  ASSERT_NE(index, 0u);
  EXPECT_EQ(bsd::if_nametoindex("eth7"), 0u);
  int mib[6] = {bsd::CTL_NET, PF_ROUTE,           0,
                bsd::AF_LINK, bsd::NET_RT_IFLIST, static_cast<int>(index)};
  size_t size = 0;
  ASSERT_EQ(bsd::sysctl(mib, 6, nullptr, &size, nullptr, 0), 0);
  std::string data(size, '\0');
  ASSERT_EQ(bsd::sysctl(mib, 6, data.data(), &size, nullptr, 0), 0);
  // The header is 112 bytes; the address bytes start 8 + the name length in.
  ASSERT_GE(size, 112u + 8u + 3u + 6u);
  auto nameLength = static_cast<unsigned char>(data[112 + 5]);
  EXPECT_EQ(nameLength, 3u);
  char mac[18];
  const auto* b = reinterpret_cast<const unsigned char*>(data.data() + 112 + 8 + nameLength);
  std::snprintf(mac, sizeof mac, "%02x:%02x:%02x:%02x:%02x:%02x", b[0], b[1], b[2], b[3], b[4],
                b[5]);
  EXPECT_EQ(mac, kg::device::currentProfile().wifiAddress);
  mib[5] = 99;
  EXPECT_EQ(bsd::sysctl(mib, 6, nullptr, &size, nullptr, 0), -1);
}

TEST_F(SystemQueriesTest, MemoryAndLoadAreTheFixturesFigures) {
  bsd::vm_statistics vm{};
  bsd::mach_msg_type_number_t count = bsd::HOST_VM_INFO_COUNT;
  bsd::vm_size_t page = 0;
  ASSERT_EQ(bsd::host_page_size(bsd::mach_host_self(), &page), bsd::KERN_SUCCESS);
  ASSERT_EQ(bsd::host_statistics(bsd::mach_host_self(), bsd::HOST_VM_INFO,
                                 reinterpret_cast<bsd::host_info_t>(&vm), &count),
            bsd::KERN_SUCCESS);
  EXPECT_EQ(count, 15u);
  EXPECT_EQ(std::uint64_t{vm.free_count} * page, 409600ull * 1024);
  EXPECT_EQ(std::uint64_t{vm.inactive_count} * page, 204800ull * 1024);

  double load[3];
  ASSERT_EQ(bsd::getloadavg(load, 3), 3);
  EXPECT_EQ(load[0], 0.25);
  EXPECT_EQ(load[1], 1.50);
  EXPECT_EQ(load[2], 2.75);

  // Without the figures the calls fail as the phone's do.
  std::filesystem::remove(proc_ / "meminfo");
  std::filesystem::remove(proc_ / "loadavg");
  EXPECT_EQ(bsd::host_statistics(bsd::mach_host_self(), bsd::HOST_VM_INFO,
                                 reinterpret_cast<bsd::host_info_t>(&vm), &count),
            bsd::KERN_FAILURE);
  EXPECT_EQ(bsd::getloadavg(load, 3), -1);
}

TEST_F(SystemQueriesTest, InterfacesMapToTheHostsAndFollowTheRadios) {
  // en0 is the fixture's default-route interface, whose counters it shows;
  // lo0's count above 2^32 wraps at 32 bits as on the phone.
  listInterfaces();
  EXPECT_EQ(counters_["en0"].ifi_ibytes, 1048576u);
  EXPECT_EQ(counters_["en0"].ifi_obytes, 2097152u);
  EXPECT_EQ(counters_["lo0"].ifi_ibytes, 100u);
  EXPECT_EQ(counters_["lo0"].ifi_obytes, 5000u);
  EXPECT_EQ(kg::sys::hostInterfaceFor("en0"), "eth7");
  EXPECT_EQ(addresses_["lo0"], 1);
  ASSERT_TRUE(counters_.count("pdp_ip0"));  // cellular data is on

  // No default route: en0 is the loopback interface. pdp_ip0 goes with
  // cellular data; en0 keeps its link entry but no address without WiFi.
  write(proc_ / "net" / "route", "Iface\tDestination\tGateway \tFlags\n");
  kg::device::updateState([](kg::device::State& s) {
    s.cellularData = false;
    s.wifiEnabled = false;
  });
  listInterfaces();
  EXPECT_EQ(kg::sys::hostInterfaceFor("en0"), "lo");
  EXPECT_FALSE(counters_.count("pdp_ip0"));
  EXPECT_EQ(bsd::if_nametoindex("pdp_ip0"), 0u);
  EXPECT_TRUE(counters_.count("en0"));
  EXPECT_EQ(addresses_["en0"], 0);
  kg::device::updateState([](kg::device::State& s) { s.wifiEnabled = true; });
  listInterfaces();
  EXPECT_EQ(addresses_["en0"], 1);
}

TEST_F(SystemQueriesTest, FileSystemSizesAreThoseOfTheFileSystemHoldingTheDeviceRoot) {
  struct bsd::statfs fs {};
  struct ::statvfs host {};
  ASSERT_EQ(::statvfs(device_.root().c_str(), &host), 0);
  for (const char* path : {"/var", "/"}) {
    ASSERT_EQ(bsd::statfs(path, &fs), 0) << path;
    EXPECT_EQ(fs.f_blocks * fs.f_bsize, std::uint64_t{host.f_blocks} * host.f_frsize) << path;
    EXPECT_STREQ(fs.f_mntonname, path);
  }
  errno = 0;
  EXPECT_EQ(bsd::statfs("/no/such/folder", &fs), -1);
  EXPECT_EQ(errno, ENOENT);
  std::filesystem::create_directory_symlink("/", device_.root() / "private/var/out");
  errno = 0;
  EXPECT_EQ(bsd::statfs("/private/var/out", &fs), -1);
  EXPECT_EQ(errno, ENOENT);
}

TEST_F(SystemQueriesTest, HostNameAndTheIORegistryComeFromTheProfile) {
  char name[256];
  ASSERT_EQ(bsd::gethostname(name, sizeof name), 0);
  EXPECT_STREQ(name, "iPhone");
  EXPECT_EQ(bsd::gethostname(name, 3), -1);

  auto text = [](const char* key) -> std::string {
    mach_port_t master;
    if (IOMasterPort(MACH_PORT_NULL, &master) != 0) return "<no port>";
    CFTypeRef value =
        IORegistryEntrySearchCFProperty(IORegistryGetRootEntry(master), kIODeviceTreePlane, key,
                                        kCFAllocatorDefault, kIORegistryIterateRecursively);
    if (!value || !value->asData()) return "<none>";
    return std::string(value->asData()->begin(), value->asData()->end());
  };
  auto p = kg::device::currentProfile();
  EXPECT_EQ(text("serial-number"), p.serialNumber + '\0');
  EXPECT_EQ(text("device-imei"), p.imei + '\0');
  EXPECT_EQ(text("backlight-level"), std::to_string(p.backlightLevel) + '\0');
  EXPECT_EQ(text("no-such-property"), "<none>");

  io_service_t backlight =
      IOServiceGetMatchingService(kIOMasterPortDefault, IOServiceMatching("AppleM2CLCD"));
  ASSERT_NE(backlight, IO_OBJECT_NULL);
  auto level = IORegistryEntryCreateCFProperty(backlight, "backlight-level", nullptr, 0);
  ASSERT_TRUE(level);
  EXPECT_EQ(level->intValue(), p.backlightLevel);

  // A model without a cellular radio has no IMEI.
  kg::device::writeProfile(*kg::device::presetProfile("iPod4,1"));
  EXPECT_EQ(text("device-imei"), "<none>");
}

}  // namespace

// On this machine the platform's live figures agree with the host's own
// tools: free, /proc/loadavg, df and ip -s link.
#include <KGBSD/BSD.h>
#include <KGSystem/HostSources.h>
#include <KGTesting/TemporaryDevice.h>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../src/HostNetlink.h"
#include "../src/ProcText.h"

namespace {

namespace bsd = kg::bsd;

// Collects standard output only and drops the exit status. A pipe that cannot be opened and a
// command that prints nothing both give an empty string.
std::string run(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> all;
  for (std::string w; in >> w;) all.push_back(w);
  return all;
}

// `ip -s -o link show NAME`: received and sent bytes.
std::pair<std::uint64_t, std::uint64_t> ipCounters(const std::string& name) {
  auto w = words(run("ip -s -o link show " + name + " 2>/dev/null"));
  std::uint64_t rx = 0, tx = 0;
  // With -o the record is one line, where a backslash stands for each line break. After "RX:" or
  // "TX:" come six column titles and a backslash, so the byte count is the eighth word on. The
  // loop bound keeps that word in range, and without a match the counts stay 0.
  for (size_t i = 0; i + 8 < w.size(); ++i) {
    if (w[i] == "RX:") rx = std::stoull(w[i + 8]);
    if (w[i] == "TX:") tx = std::stoull(w[i + 8]);
  }
  return {rx, tx};
}

class LiveHostTest : public kg::testing::TemporaryDeviceTest {
 protected:
  void SetUp() override {
    kg::sys::setProcRoot({});
    if (run("command -v free df ip").empty()) GTEST_SKIP() << "free, df or ip is missing";
  }
};

// Other processes move a live figure between two readings, on a busy machine
// by more than any tolerance. The platform's reading is taken between two of
// the host tool's, and agrees when it lies within the tolerance of both; a
// moment when the figure moved that far is measured again, a bounded number of
// times.
struct Bracket {
  double before, platform, after;
};
// Returns the last bracket even when no attempt agreed, so the caller must check the figures
// again; that check is what reports the failure.
template <typename Measure>
Bracket agreeingReading(Measure measure, double tolerance) {
  Bracket b{};
  for (int attempt = 0; attempt < 50; ++attempt) {
    b = measure();
    // Both sides must hold. With a tolerance of 64, readings of 1000, 1050 and 1120 are taken
    // again: the platform is 50 from the first but 70 from the last.
    if (std::abs(b.platform - b.before) <= tolerance && std::abs(b.platform - b.after) <= tolerance)
      break;
  }
  return b;
}

// The words after "Mem:" are total, used and free, so the third is wanted. The result is -1 when
// the line is missing, which the test asserts against.
double freeMemoryByFree() {
  auto w = words(run("free -b"));
  auto mem = std::find(w.begin(), w.end(), "Mem:");
  return mem != w.end() && mem + 3 < w.end() ? std::stod(*(mem + 3)) : -1;
}

TEST_F(LiveHostTest, MemoryAgreesWithFree) {
  bsd::vm_size_t page = 0;
  ASSERT_EQ(bsd::host_page_size(bsd::mach_host_self(), &page), bsd::KERN_SUCCESS);
  // Kept outside the measurement and only ever and-ed, so one failed query in any attempt fails
  // the test, even if a later attempt agrees.
  bool queried = true;
  auto b = agreeingReading(
      [&] {
        Bracket r{};
        r.before = freeMemoryByFree();
        bsd::vm_statistics vm{};
        // Goes in as the room in vm, counted in integers rather than bytes, and the call may write
        // it back. It is therefore set anew for each reading.
        bsd::mach_msg_type_number_t count = bsd::HOST_VM_INFO_COUNT;
        queried &= bsd::host_statistics(bsd::mach_host_self(), bsd::HOST_VM_INFO,
                                        reinterpret_cast<bsd::host_info_t>(&vm),
                                        &count) == bsd::KERN_SUCCESS;
        // The count is in pages: 1000 free pages of 4096 bytes are 4096000 bytes, the unit that
        // free -b prints.
        r.platform = double(vm.free_count) * double(page);
        r.after = freeMemoryByFree();
        return r;
      },
      64.0 * (1 << 20));
  ASSERT_TRUE(queried);
  ASSERT_GE(b.before, 0) << "free -b gave no Mem: line";
  // Within 64 MiB is the same figure.
  EXPECT_NEAR(b.platform, b.before, 64.0 * (1 << 20));
  EXPECT_NEAR(b.platform, b.after, 64.0 * (1 << 20));
}

TEST_F(LiveHostTest, LoadAveragesAgreeWithProcLoadavg) {
  auto readHost = [] {
    std::ifstream in("/proc/loadavg");
    double l[3] = {0, 0, 0};
    in >> l[0] >> l[1] >> l[2];
    return std::vector<double>{l[0], l[1], l[2]};
  };
  auto before = readHost();
  double load[3];
  ASSERT_EQ(bsd::getloadavg(load, 3), 3);
  auto after = readHost();
  for (int i = 0; i < 3; ++i) {
    // The file shows two decimals, so a printed value may be off by 0.005 from the real one. The
    // average may also rise or fall between the readings: 0.52 before and 0.50 after accept
    // anything from 0.495 to 0.525.
    EXPECT_GE(load[i], std::min(before[i], after[i]) - 0.005) << i;
    EXPECT_LE(load[i], std::max(before[i], after[i]) + 0.005) << i;
  }
}

// Host files stay open between readings: each reading must still be made afresh.
TEST_F(LiveHostTest, AHostFileReadAgainIsMadeAfresh) {
  // The fifth word of /proc/loadavg is the most recently created process ID, a figure the test can
  // change at will. Any other number of words gives an empty string, which the assertion below
  // catches.
  auto lastProcess = [] {
    auto w = words(kg::sys::readProcFile("/proc/loadavg"));
    return w.size() == 5 ? w[4] : "";
  };
  const std::string before = lastProcess();
  ASSERT_FALSE(before.empty());
  // Creating a process moves that ID on, so a reading that still shows the old one was not made
  // afresh. The child leaves by _exit, which skips the exit handlers and buffered output it
  // inherited from the test program.
  pid_t child = fork();
  if (child == 0) _exit(0);
  ASSERT_GT(child, 0);
  waitpid(child, nullptr, 0);
  EXPECT_NE(lastProcess(), before);
}

// Both address lists are rendered through here, so equal addresses give equal strings. IPv6
// carries its scope, as in "fe80::1%2", which keeps the same link-local address on two interfaces
// apart. A null address gives an empty string.
std::string text(const sockaddr* address) {
  char out[INET6_ADDRSTRLEN] = {};
  if (!address) return "";
  if (address->sa_family == AF_INET) {
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, out, sizeof out);
  } else if (address->sa_family == AF_INET6) {
    const auto* in6 = reinterpret_cast<const sockaddr_in6*>(address);
    inet_ntop(AF_INET6, &in6->sin6_addr, out, sizeof out);
    return std::string(out) + "%" + std::to_string(in6->sin6_scope_id);
  }
  return out;
}

// Each entry reads "interface address netmask destination", the layout that the getifaddrs test
// builds for its expected set; the two must change together. No answer from the platform gives an
// empty set.
std::set<std::string> kernelAddresses() {
  std::set<std::string> all;
  auto addresses = kg::sys::hostAddresses();
  if (!addresses) return all;
  for (const auto& a : *addresses) {
    auto* destination =
        a.destination ? reinterpret_cast<const sockaddr*>(&*a.destination) : nullptr;
    all.insert(a.interface + " " + text(reinterpret_cast<const sockaddr*>(&a.address)) + " " +
               text(reinterpret_cast<const sockaddr*>(&a.netmask)) + " " + text(destination));
  }
  return all;
}

TEST_F(LiveHostTest, AddressesAreThoseGetifaddrsGives) {
  std::set<std::string> expected;
  ifaddrs* list = nullptr;
  ASSERT_EQ(::getifaddrs(&list), 0);
  for (auto* a = list; a; a = a->ifa_next) {
    // The host's list also holds entries without an address and entries of other families, such as
    // packet sockets. Only IP addresses are compared.
    if (!a->ifa_addr || (a->ifa_addr->sa_family != AF_INET && a->ifa_addr->sa_family != AF_INET6))
      continue;
    // On Linux ifa_broadaddr shares its storage with the point-to-point peer address, so this one
    // field covers both kinds of destination.
    expected.insert(std::string(a->ifa_name) + " " + text(a->ifa_addr) + " " +
                    text(a->ifa_netmask) + " " + text(a->ifa_broadaddr));
  }
  ::freeifaddrs(list);
  EXPECT_EQ(kernelAddresses(), expected);
}

// Addresses are kept until the kernel announces a change: in a network of
// its own, a child sees the loopback's addresses appear once it is brought up.
TEST_F(LiveHostTest, AddressesFollowTheKernelsAnnouncements) {
  pid_t child = fork();
  // The child reports by exit code, since a failed expectation in it would not reach the parent: 0
  // is success, 77 means the setup is not possible here, 2 that the loopback had its address too
  // early, 3 that it never appeared.
  if (child == 0) {
    if (::unshare(CLONE_NEWNET) != 0) _exit(77);
    auto hasLoopback = [] {
      for (const auto& a : kernelAddresses()) {
        if (a.starts_with("lo 127.0.0.1 ")) return true;
      }
      return false;
    };
    // A new network namespace starts with its loopback down. This reading also comes before the
    // change on purpose: only then does the second one show that an earlier answer was replaced.
    if (hasLoopback()) _exit(2);
    if (std::system("ip link set lo up") != 0) _exit(77);
    _exit(hasLoopback() ? 0 : 3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // A child killed by a signal has no exit code, so this must hold before the code is looked at.
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no network namespace of its own here";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(LiveHostTest, DiskSizesAgreeWithDf) {
  const std::string df = "df -B1 --output=size,avail '" + device_.root().string() + "'";
  std::uint64_t hostSize = 0, size = 0;
  auto available = [&] {
    auto w = words(run(df));
    // df prints two column titles and then two values, so the size is word 2 and the available
    // space word 3. Any other shape counts as a failed reading.
    if (w.size() != 4u) return -1.0;
    hostSize = std::stoull(w[2]);
    return std::stod(w[3]);
  };
  auto b = agreeingReading(
      [&] {
        Bracket r{};
        r.before = available();
        struct bsd::statfs fs {};
        r.platform = bsd::statfs("/", &fs) == 0 ? double(fs.f_bavail * fs.f_bsize) : -1;
        size = fs.f_blocks * fs.f_bsize;
        r.after = available();
        return r;
      },
      64.0 * (1 << 20));
  ASSERT_GE(b.before, 0) << df;
  ASSERT_GE(b.platform, 0) << "statfs failed";
  // The total size does not move with use, so it must match exactly; only the available space gets
  // a tolerance.
  EXPECT_EQ(size, hostSize);
  EXPECT_NEAR(b.platform, b.before, 64.0 * (1 << 20));
  EXPECT_NEAR(b.platform, b.after, 64.0 * (1 << 20));
}

TEST_F(LiveHostTest, ByteCountersAgreeWithIpWrappedAt32Bits) {
  for (const char* phone : {"lo0", "en0"}) {
    std::string host = kg::sys::hostInterfaceFor(phone);
    auto before = ipCounters(host);
    bsd::ifaddrs* list = nullptr;
    ASSERT_EQ(bsd::getifaddrs(&list), 0);
    bsd::if_data data{};
    for (auto* a = list; a; a = a->ifa_next) {
      // An interface appears once per address, and the entry of the link family is the one that
      // carries the counters.
      if (a->ifa_addr->sa_family == bsd::AF_LINK && std::string(a->ifa_name) == phone) {
        data = *static_cast<bsd::if_data*>(a->ifa_data);
      }
    }
    bsd::freeifaddrs(list);
    auto after = ipCounters(host);
    // Traffic goes on between the readings: the count lies between them.
    auto within = [](std::uint32_t value, std::uint64_t low, std::uint64_t high) {
      // Unsigned subtraction measures the distance from low modulo 2^32, so a wrapped counter
      // still compares rightly. With low 4294967290 and high 4294967306 a value of 4 is 10 past
      // low, within the span of 16, though as a plain number it is far below low.
      return std::uint32_t(value - std::uint32_t(low)) <= std::uint32_t(high - low);
    };
    EXPECT_TRUE(within(data.ifi_ibytes, before.first, after.first))
        << phone << " " << data.ifi_ibytes << " not in " << before.first << ".." << after.first;
    EXPECT_TRUE(within(data.ifi_obytes, before.second, after.second))
        << phone << " " << data.ifi_obytes << " not in " << before.second << ".." << after.second;
  }
}

}  // namespace

// The Vitals page on a simulated device: real SpringBoard, assistant and
// widget processes driven through kgsim, on the virtual clock.
#include <Foundation/NSDate.h>
#include <KGDevice/State.h>
#include <KGDeviceFiles/DevicePath.h>
#include <KGDeviceFiles/PlistFile.h>
#include <KGSystem/HostSources.h>
#include <KGTesting/DumpedView.h>
#include <KGTesting/TemporaryDevice.h>
#include <Shared/Keys.h>
#include <Shared/Paths.h>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <sys/statvfs.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "VitalsTexts.h"

namespace {

namespace fs = std::filesystem;
using kg::testing::DumpedView;
using kg::testing::Json;

const char* const kVitals = kg::shared::kVitalsSettingsPath;

void writeText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

// The keys keep the colon they have in the file, as in "MemFree:". The getline drops the rest of
// the line, so the unit is not taken for the next name, and reading ends at the first line without
// a number in second place.
std::map<std::string, double> hostMeminfo() {
  std::map<std::string, double> fields;
  std::ifstream in("/proc/meminfo");
  std::string name;
  double value;
  std::string rest;
  while (in >> name >> value && std::getline(in, rest)) fields[name] = value;
  return fields;
}

// The last IPv4 address of the host interface that has the default route.
std::string hostDefaultRouteAddress() {
  std::ifstream route("/proc/net/route");
  std::string line, interface;
  // The first line holds the column headings and is read only to be dropped.
  std::getline(route, line);
  while (std::getline(route, line)) {
    std::istringstream words(line);
    std::string name, destination, gateway, flags;
    // The flags are hexadecimal and their lowest bit marks a route that is up, so "0003" passes
    // and "0002" does not. Destination 00000000 is the default route.
    if (words >> name >> destination >> gateway >> flags && destination == "00000000" &&
        (std::strtoul(flags.c_str(), nullptr, 16) & 1)) {
      interface = name;
      break;
    }
  }
  // Without a default route the loopback interface stands in, as it does on the device's side.
  if (interface.empty()) interface = "lo";
  std::string address = "N/A";
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return address;
  for (auto* a = list; a; a = a->ifa_next) {
    // An interface without an address has a null ifa_addr, so that test has to come before the
    // family is read.
    if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET || interface != a->ifa_name) continue;
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(a->ifa_addr)->sin_addr, text, sizeof text);
    // The loop goes on after a match, so a later address of the same interface replaces this one.
    address = text;
  }
  ::freeifaddrs(list);
  return address;
}

// "12.34 GB" (or MB, KB) in bytes.
double bytesOf(const std::string& text) {
  std::istringstream in(text);
  double number = 0;
  std::string unit;
  in >> number >> unit;
  // The units are powers of two: "1.50 MB" gives 1.5 * 1048576 = 1572864 bytes. A unit other than
  // GB or MB counts as KB.
  const double scale = unit == "GB" ? 1 << 30 : unit == "MB" ? 1 << 20 : 1 << 10;
  return number * scale;
}

// Each test gets a device of its own. The lookups below work on tree_, the last dump taken, and
// not on the running device, so a test calls refreshDump after each change it wants to see. What
// scrollView returns points into that tree and must be fetched again after the next refresh.
class VitalsEndToEnd : public ::testing::Test {
 protected:
  // Runs after tests that never set a root too, so a fixture /proc cannot carry over into the next
  // test.
  void TearDown() override { kg::sys::setProcRoot({}); }

  // A /proc for the device's processes: meminfo and the interfaces' counters
  // as the test writes them ("lo" stands behind en0 and pdp_ip0 without a
  // default route).
  void useFixtureProc(std::uint64_t loReceived) {
    proc_ = device.outside() / "proc";
    // Free and inactive memory add up to the 200 MB that the free-memory row is first expected to
    // show.
    writeMeminfo(100, 100);
    writeText(proc_ / "loadavg", "0.25 1.50 2.75 1/100 4242\n");
    // The first number after the name is the bytes received and the ninth the bytes sent, here 1
    // MiB.
    writeText(proc_ / "net" / "dev",
              "    lo: " + std::to_string(loReceived) + " 1 0 0 0 0 0 0 1048576 1 0 0 0 0 0 0\n");
    kg::sys::setProcRoot(proc_);
  }
  void writeMeminfo(int freeMiB, int inactiveMiB) {
    // The file counts in kB, so 100 MiB is written as 102400 kB. The Active line lies between the
    // two wanted fields and must not be added.
    writeText(proc_ / "meminfo", "MemTotal: 2097152 kB\nMemFree: " +
                                     std::to_string(freeMiB * 1024) + " kB\nActive: 1 kB\n" +
                                     "Inactive: " + std::to_string(inactiveMiB * 1024) + " kB\n");
  }

  // Boots on the virtual clock, shows only the Vitals page with the given
  // settings of its own and opens Notification Center.
  void bootWithVitalsPage(const std::vector<std::pair<const char*, bool>>& settings) {
    auto booted = device.boot({"--virtual-clock"});
    ASSERT_EQ(booted.status, 0) << booted.err;
    // The condition is checked at once and not waited for: both files must be there when boot
    // returns, before the enabled list is replaced below.
    ASSERT_TRUE(kg::testing::allOf({kg::testing::fileExists(kg::shared::kMainSettingsPath),
                                    kg::testing::fileExists(kg::shared::kEnabledListPath)})
                    .holds(device));
    ASSERT_TRUE(plist::writeHostFile(device.host(kg::shared::kEnabledListPath),
                                     plist::Value(plist::Array{"Vitals"})));
    ASSERT_TRUE(plist::writeHostFile(device.host(kg::shared::kOrderTablePath),
                                     plist::Value(plist::Dictionary{{"Vitals", 0}})));
    // The page looks at its location setting while it is being made, so the settings have to be
    // stored before Notification Center opens.
    for (const auto& [key, on] : settings) setVitals(key, on);
    run({"nc", "open"});
  }

  void setVitals(const char* key, bool on) {
    run({"plist", "set", kVitals, key, "bool", on ? "true" : "false"});
  }

  // An ASSERT leaves only the function it stands in. A failed command is therefore recorded as a
  // fatal failure here, but the calling test carries on with its next line.
  void run(const std::vector<std::string>& args) {
    auto result = device.kgsim(args);
    ASSERT_EQ(result.status, 0) << args[0] << ": " << result.err;
  }

  void refreshDump() {
    auto dumped = device.kgsim({"dump"});
    ASSERT_EQ(dumped.status, 0) << dumped.err;
    tree_ = kg::testing::parseJson(dumped.out);
  }

  std::vector<DumpedView> find(const std::function<bool(const Json&)>& match) {
    return kg::testing::findViews(DumpedView{&tree_, 0, 0}, match);
  }

  // The content height of 630, seven screens of 90 points, tells the page's scroll view from
  // others in the tree. No match, or more than one, gives null.
  const Json* scrollView() {
    auto found = find([](const Json& v) {
      return v.text("class") == "UIScrollView" && v.numbers("contentSize").size() == 2 &&
             v.numbers("contentSize")[1] == 630;
    });
    return found.size() == 1 ? found[0].json : nullptr;
  }

  // The row with the tag: its title and value, as the dump shows them now.
  std::pair<std::string, std::string> row(int tag) {
    auto rows = find([&](const Json& v) {
      return v.text("class") == "RvSysLabel" && v.number("tag", -1) == tag;
    });
    // A missing or doubled row gives a marker text instead of ending the test, so the failed
    // comparison prints what went wrong.
    if (rows.size() != 1) return {"(no row)", "(no row)"};
    const auto& labels = rows[0].json->array("subviews");
    if (labels.size() != 2) return {"(no labels)", "(no labels)"};
    return {labels[0].text("text"), labels[1].text("text")};
  }
  std::string value(int tag) { return row(tag).second; }

  // The tags of the rows that lie inside the scroll view's bounds.
  std::vector<int> visibleRows() {
    std::vector<int> tags;
    const Json* scroll = scrollView();
    if (!scroll) return tags;
    const double top = scroll->numbers("contentOffset").at(1);
    for (const auto& r : scroll->array("subviews")) {
      const auto frame = r.numbers("frame");
      // Frames are in content coordinates. At offset 0, row 3 ends at 89.6 and counts, while row 4
      // ends at 112 and does not. At offset 540, row 24 begins at 2.4 + 22.4 * 24 = 540, right on
      // the edge, so the hundredth of a point keeps rounding from dropping it.
      if (frame.at(1) >= top - 0.01 && frame.at(1) + frame.at(3) <= top + 90.01) {
        tags.push_back(static_cast<int>(r.number("tag", -1)));
      }
    }
    return tags;
  }

  // One upward drag inside the page (window y 20 to 120).
  void dragUp() { run({"drag", "160", "100", "160", "40"}); }

  fs::path outputPicture(const std::string& name) {
    // Pictures go to a folder beside the binaries' folder; without the variable, to one beside the
    // working directory.
    const char* bin = std::getenv("KG_BIN_DIR");
    return fs::path(bin ? bin : ".") / ".." / "pictures" / name;
  }

  kg::testing::TemporaryDevice device = kg::testing::TemporaryDevice::installed();
  fs::path proc_;
  Json tree_;
};

}  // namespace

// Six drags take the offset from 0 to 540, which is the content height of 630 less the 90 points
// of one screen. Each step is checked for both the offset and the rows it uncovers.
TEST_F(VitalsEndToEnd, ScrollsOneScreenOfFourRowsAtATime) {
  bootWithVitalsPage({});
  refreshDump();
  EXPECT_EQ(visibleRows(), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(row(0), (std::pair<std::string, std::string>{"Free RAM", "... MB"}));
  // The text dump agrees: what the page's scroll view cuts off is off screen.
  auto text = device.kgsim({"dump", "--text"});
  ASSERT_EQ(text.status, 0) << text.err;
  std::istringstream lines(text.out);
  std::set<int> onScreen, offScreen;
  for (std::string line; std::getline(lines, line);) {
    double x = 0, y = 0, width = 0;
    const auto at = line.find(" at (");
    // The rows' labels, 295 points wide; not the status bar's.
    if (!line.starts_with("label ") || at == std::string::npos ||
        std::sscanf(line.c_str() + at, " at (%lf, %lf, %lf,", &x, &y, &width) != 3 ||
        width != 295) {
      continue;
    }
    // The page begins at window y 20 and the first row 2.4 below that, so row 4 lies at 22.4 + 4 *
    // 22.4 = 112, and (112 - 22.4) / 22.4 gives 4 again. Rounding to the nearest integer absorbs
    // what the printed coordinates lose. The title and value of a row give the same tag, which the
    // sets merge.
    const int tag = static_cast<int>(std::lround((y - 22.4) / 22.4));  // rows 22.4 apart
    (line.ends_with("(off screen)") ? offScreen : onScreen).insert(tag);
  }
  EXPECT_EQ(onScreen, (std::set<int>{0, 1, 2, 3})) << text.out;
  // The set is ordered, so its first and last elements are the lowest and highest tags off screen.
  EXPECT_EQ(*offScreen.begin(), 4) << text.out;
  EXPECT_EQ(*offScreen.rbegin(), 27) << text.out;
  // The empty name leaves a path ending in a separator, whose parent is the pictures folder
  // itself.
  fs::create_directories(outputPicture("").parent_path());
  run({"snapshot", outputPicture("vitals-first-screen.png").string(), "--scale", "2"});

  for (int screen = 1; screen <= 6; ++screen) {
    SCOPED_TRACE(screen);
    // The finger moves 60 points, less than a screen, yet the offset must come to rest on the next
    // multiple of 90.
    dragUp();
    refreshDump();
    ASSERT_TRUE(scrollView());
    EXPECT_EQ(scrollView()->numbers("contentOffset").at(1), 90.0 * screen);
    const std::vector<int> expected{4 * screen, 4 * screen + 1, 4 * screen + 2, 4 * screen + 3};
    EXPECT_EQ(visibleRows(), expected);
  }
  EXPECT_EQ(row(24).first, "Platform Code");
  EXPECT_EQ(row(25).first, "Load Average");
  EXPECT_EQ(row(26), (std::pair<std::string, std::string>{"", ""}));
  EXPECT_EQ(row(27).first, "");
  auto state = kg::testing::parseJson(device.kgsim({"state", "--json"}).out);
  // The expected identifier is read from the device's state, so the test holds for whichever
  // profile is installed.
  EXPECT_EQ(value(27), state.get("profile")->text("uniqueIdentifier"));
  run({"snapshot", outputPicture("vitals-last-screen.png").string(), "--scale", "2"});

  // A long press on the identifier offers to copy it.
  auto identifier = find(
      [](const Json& v) { return v.text("class") == "RvSysLabel" && v.number("tag", -1) == 27; });
  ASSERT_EQ(identifier.size(), 1u);
  // The press is aimed with the dump taken after the last drag, when the row is on screen; an
  // earlier dump would give a place outside the page.
  run({"press", std::to_string(identifier[0].centerX()), std::to_string(identifier[0].centerY()),
       "1"});
  run({"menu", "Copy UDID to Pasteboard"});
  auto pasted = device.kgsim({"pasteboard"});
  ASSERT_EQ(pasted.status, 0) << pasted.err;
  // The command ends its output with a line break that is not part of the copied text.
  EXPECT_EQ(pasted.out, state.get("profile")->text("uniqueIdentifier") + "\n");

  // The last screen is the end: no bounce past it.
  dragUp();
  refreshDump();
  EXPECT_EQ(scrollView()->numbers("contentOffset").at(1), 540);
}

TEST_F(VitalsEndToEnd, RowsAgreeWithTheProfileAndTheHost) {
  bootWithVitalsPage({});
  refreshDump();
  auto state = kg::testing::parseJson(device.kgsim({"state", "--json"}).out);
  const Json& profile = *state.get("profile");
  EXPECT_EQ(value(13), "iPhone 4 (GSM)");
  EXPECT_EQ(value(15), profile.text("systemVersion") + " (" + profile.text("buildVersion") + ")");
  EXPECT_EQ(value(12), state.get("identity")->text("carrierName"));
  EXPECT_EQ(value(1), profile.text("wifiNetworkName"));
  EXPECT_EQ(value(2), hostDefaultRouteAddress());
  // Just booted.
  EXPECT_EQ(value(14), "0h 0min ago");

  // The struct keyword is needed because statvfs is also the name of the function called next.
  struct statvfs home {};
  ASSERT_EQ(::statvfs(device.host("/private/var/mobile").c_str(), &home), 0);
  // The size of the file system stays put, so the text must match exactly. The cast makes the
  // product 64 bits wide.
  EXPECT_EQ(value(20),
            kg::vitals::capacityText(static_cast<std::uint64_t>(home.f_blocks) * home.f_frsize));
  const std::string freeSpace = value(21);
  const auto on = freeSpace.find(" on /var, ");
  ASSERT_NE(on, std::string::npos) << freeSpace;
  const double hostFree = static_cast<double>(home.f_bavail) * home.f_bsize;
  // Other processes may write to the disk between the two readings, and the text is rounded, so
  // five percent is allowed.
  EXPECT_NEAR(bytesOf(freeSpace.substr(0, on)), hostFree, hostFree * 0.05) << freeSpace;

  // The free-memory row holds its placeholder until two seconds after layout; without this step
  // there would be no number to compare.
  run({"advance", "2"});
  refreshDump();
  auto meminfo = hostMeminfo();
  // Both fields are in kB, hence the division, and the names carry their colons as hostMeminfo
  // stores them.
  const double hostMiB = (meminfo["MemFree:"] + meminfo["Inactive:"]) / 1024;
  const std::string freeRam = value(0);
  ASSERT_TRUE(freeRam.ends_with(" MB")) << freeRam;
  // The host's memory moves on its own between the two readings.
  EXPECT_NEAR(std::stod(freeRam), hostMiB, 256 + hostMiB * 0.1) << freeRam;
}

TEST_F(VitalsEndToEnd, LiveStatisticsFollowTheHostEveryTwoSeconds) {
  // A counter past 2^32 shows what its 32 bits hold.
  useFixtureProc((1ull << 32) + 5 * 1048576);
  bootWithVitalsPage({{kg::shared::kVitalsPluginLiveStats, true}});
  refreshDump();
  EXPECT_EQ(value(0), "... MB");
  EXPECT_EQ(value(3), "5.00 MB");
  // The file holds three averages, and the row shows the first two.
  EXPECT_EQ(value(25), "0.25, 1.50");
  // Together with the 0.1 below this brackets the timer: still the placeholder at 1.9 seconds, a
  // value at 2.
  run({"advance", "1.9"});
  refreshDump();
  EXPECT_EQ(value(0), "... MB");
  run({"advance", "0.1"});
  refreshDump();
  EXPECT_EQ(value(0), "200 MB");
  // Both fields change, one up and one down, so 300 MB appears only if both are read again and
  // added.
  writeMeminfo(250, 50);
  run({"advance", "2"});
  refreshDump();
  EXPECT_EQ(value(0), "300 MB");

  // Off: set once, two seconds after layout, and left.
  setVitals(kg::shared::kVitalsPluginLiveStats, false);
  // The row reads the live setting when it is laid out, so the change needs a newly opened page.
  run({"nc", "close"});
  run({"nc", "open"});
  run({"advance", "2"});
  refreshDump();
  EXPECT_EQ(value(0), "300 MB");
  writeMeminfo(10, 10);
  // Six seconds would hold three refreshes; one still running would show 20 MB.
  run({"advance", "6"});
  refreshDump();
  EXPECT_EQ(value(0), "300 MB");
}

TEST_F(VitalsEndToEnd, ALocationFixIsStoredAndAnErrorWritesNothing) {
  // The location is set before the page exists, so the page's single fix is this one.
  run({"location", "37.331820", "-122.031180", "12.5", "3.9"});
  bootWithVitalsPage({{kg::shared::kVitalsPluginLocationServices, true}});
  // The coordinates come out without the trailing zeros they were given with.
  const std::string location = "37.33182\u00B0, -122.03118\u00B0";
  ASSERT_TRUE(device.waitFor(
      kg::testing::plistContent(kVitals, "with the fix stored", [&](const plist::Value& file) {
        const auto* settings = file.asDictionary();
        return settings &&
               plist::stringForKey(*settings, kg::shared::kKestrelgateLcoation) == location;
      })));
  // The page puts its four texts into the file in one update, so once the location is there the
  // other three can be read without a further wait.
  auto stored = plist::readHostFile(device.host(kVitals));
  ASSERT_TRUE(stored && stored->asDictionary());
  EXPECT_EQ(plist::stringForKey(*stored->asDictionary(), kg::shared::kKestrelgateLocationAltitude),
            "12.5 ft.");
  // The fraction is dropped and not rounded: 3.9 is shown as 3.
  EXPECT_EQ(plist::stringForKey(*stored->asDictionary(), kg::shared::kKestrelgateLcoationSpeed),
            "3 MPH");
  EXPECT_TRUE(
      plist::stringForKey(*stored->asDictionary(), kg::shared::kKestrelgateLocationTimeStamp)
          .value_or("")
          .find(" @ ") != std::string::npos);

  // The next page shows it, and fails to get a fix of its own.
  const auto bytes = kg::readHostFileBytes(device.host(kVitals));
  run({"location", "error", "1"});
  run({"nc", "close"});
  run({"nc", "open"});
  // The page logs the error itself first and the reason second, so the reason's arrival means that
  // both lines were written.
  ASSERT_TRUE(device.waitFor(kg::testing::logLine("user has denied to use current Location")));
  EXPECT_TRUE(device.waitFor(
      kg::testing::logContaining("Location Error: Error Domain=kCLErrorDomain Code=1 ")));
  refreshDump();
  EXPECT_EQ(value(8), location);
  EXPECT_EQ(value(10), "12.5 ft.");
  EXPECT_EQ(value(11), "3 MPH");
  EXPECT_EQ(kg::readHostFileBytes(device.host(kVitals)), bytes);
}

// On the virtual clock the page dates a fix by the device's date, and a
// respring resumes that date where it stood, however long the host took.
TEST_F(VitalsEndToEnd, AFixIsDatedByTheVirtualClockAcrossARespring) {
  // The shared boot helper enables Vitals alone, and this test also needs the Power page for its
  // respring button.
  auto booted = device.boot({"--virtual-clock"});
  ASSERT_EQ(booted.status, 0) << booted.err;
  ASSERT_TRUE(device.waitFor(kg::testing::fileExists(kg::shared::kEnabledListPath)));
  ASSERT_TRUE(plist::writeHostFile(device.host(kg::shared::kEnabledListPath),
                                   plist::Value(plist::Array{"Power", "Vitals"})));
  // Power comes first in the order, so its button is on the screen when the tap below is made.
  ASSERT_TRUE(plist::writeHostFile(device.host(kg::shared::kOrderTablePath),
                                   plist::Value(plist::Dictionary{{"Power", 0}, {"Vitals", 1}})));
  // With the confirmation off, the tap leads straight to the respring and no dialog has to be
  // answered.
  run({"plist", "set", kg::shared::kMainSettingsPath, kg::shared::kKestrelgateConfirmationDialog,
       "bool", "false"});
  setVitals(kg::shared::kVitalsPluginLocationServices, true);
  const auto state = plist::readHostFile(device.host(kg::device::kStatePath));
  ASSERT_TRUE(state && state->isDictionary());
  // Half a minute from a minute's change either way: the stamp shows minutes.
  run({"advance", "7230"});
  // The expected stamp is worked out from the device's boot time, not the host's clock: 7230
  // seconds later is 120 minutes and 30 seconds.
  const NSDate later = NSDate::dateWithTimeIntervalSince1970(
      plist::doubleForKey(*state->asDictionary(), "BootTime") + 7230);
  const auto day = kg::gregorianComponents(later);
  const std::string stamp =
      kg::vitals::dateAndTimeText(day.month, day.day, day.year, kg::shortTimeString(later));
  // Builds the same condition for both waits: the page made after the respring must store the very
  // minute that the first one did.
  auto stamped = [&] {
    return kg::testing::plistContent(kVitals, "stamped " + stamp, [&](const plist::Value& file) {
      const auto* settings = file.asDictionary();
      return settings &&
             plist::stringForKey(*settings, kg::shared::kKestrelgateLocationTimeStamp) == stamp;
    });
  };
  run({"nc", "open"});
  ASSERT_TRUE(device.waitFor(stamped()));

  // Overwriting the first stamp means that the last wait can be met only by a fix stored after
  // this point.
  run({"plist", "set", kVitals, kg::shared::kKestrelgateLocationTimeStamp, "string", ""});
  run({"tap", "101", "58"});  // the Power page's respring button
  // The count is 1 after the boot and reaches 2 when SpringBoard is up again; Notification Center
  // is not opened before that.
  ASSERT_TRUE(device.waitFor(kg::testing::stateField("SpringBoardReadyCount", 2)));
  run({"nc", "open"});
  EXPECT_TRUE(device.waitFor(stamped()));
}

// The Vitals page in this process on a temporary device: its rows, their
// values from the profile and a fixture /proc, the free-memory timer on the
// virtual clock, and the location fix stored in the Vitals settings file.
#include <CoreLocation/CLLocationManager.h>
#include <Foundation/NSLog.h>
#include <Foundation/NSRunLoop.h>
#include <KGDeviceFiles/PlistFile.h>
#include <KGRuntime/Clock.h>
#include <KGSystem/HostSources.h>
#include <Shared/Keys.h>
#include <Shared/Paths.h>
#include <UIKit/UIScrollView.h>
#include <UIKit/UIWindow.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "LibraryDevice.h"
#include "VitalsPlugin.h"

namespace {

namespace fs = std::filesystem;
using kg::testing::LibraryDevice;

const char* const kVitals = kg::shared::kVitalsSettingsPath;

void writeText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

// Free plus inactive memory of the fixture, in whole mebibytes.
void writeMeminfo(const fs::path& proc, int freeMiB, int inactiveMiB) {
  // The fields are written in kB, so 250 MiB becomes 256000. The Active line between them must not
  // enter the sum.
  writeText(proc / "meminfo", "MemTotal:        2097152 kB\nMemFree:  " +
                                  std::to_string(freeMiB * 1024) + " kB\nActive: 512000 kB\n" +
                                  "Inactive: " + std::to_string(inactiveMiB * 1024) + " kB\n");
}

// The fix the page sees, and a manager of the test's own that sees every
// later fix: once it has one, a page still listening would have it too.
class FixWatcher : public CLLocationManagerDelegate {
 public:
  void locationManager_didUpdateToLocation(const std::shared_ptr<CLLocationManager>&,
                                           const std::shared_ptr<CLLocation>& location,
                                           const std::shared_ptr<CLLocation>&) override {
    latitudes.push_back(location->coordinate().latitude);
  }
  void locationManager_didFailWithError(const std::shared_ptr<CLLocationManager>&,
                                        const NSError& error) override {
    errors.push_back(error.code);
  }
  // The vectors grow by one entry for each callback, so the tests wait on their sizes and need no
  // flag of their own.
  std::vector<double> latitudes;
  std::vector<int> errors;
};

// Runs the page inside the test process, with the clock, /proc and settings file under the test's
// control. A test writes its settings first, then calls makePage and reads the rows, because the
// location switch is looked at only while the page is being made.
class VitalsPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clock is switched before a page exists, so the rows' two-second timers move only when a
    // test advances it.
    kg::useVirtualClock();
    // Only the folder is made. A test that writes no settings runs with the file absent, which
    // must count as each switch being off.
    device_.makeFolder(fs::path(kVitals).parent_path().string());
    proc_ = device_.outside() / "proc";
    writeMeminfo(proc_, 100, 100);
    writeText(proc_ / "loadavg", "0.25 1.50 2.75 1/100 4242\n");
    // After two heading lines, the first number of an interface is the bytes received and the
    // ninth the bytes sent. The 3000000000 is above the largest signed 32-bit number but fits an
    // unsigned one; divided by 1048576 it is 2861.02.
    writeText(proc_ / "net" / "dev",
              "Inter-|   Receive |  Transmit\n"
              " face |bytes    packets errs drop fifo frame compressed multicast|bytes\n"
              "  eth7: 5242880 20 0 0 0 0 0 0 3145728 30 0 0 0 0 0 0\n"
              "rmnet7: 3000000000 20 0 0 0 0 0 0 1048576 30 0 0 0 0 0 0\n");
    kg::sys::setProcRoot(proc_);
    auto profile = device_.profile();
    // These names must match the lines in the fixture above, since the traffic rows find their
    // counters by interface.
    profile.wifiInterface = "eth7";
    profile.cellularInterface = "rmnet7";
    ASSERT_TRUE(kg::device::writeProfile(profile));
    // Goes with each profile write in these tests, so that the page made next sees the new profile
    // and not one read earlier.
    kg::device::forgetProfile();
  }
  void TearDown() override {
    // One test's observer writes to a local vector, so it must be gone even if an ASSERT ended
    // that test before its own reset.
    kg::setLogObserver({});
    kg::sys::setProcRoot({});
  }

  static void writeVitalsSettings(plist::Dictionary settings) {
    // The file is replaced as a whole, so a key left out of the new dictionary is absent
    // afterwards, whatever an earlier call stored.
    ASSERT_TRUE(plist::writeFile(kVitals, plist::Value(std::move(settings))));
  }

  // A page made as the widget makes it, shown in a window of its own.
  std::shared_ptr<VitalsPlugin> makePage() {
    auto page = kg::plainInit<VitalsPlugin>();
    // Making another page replaces the window of the previous one, so only the newest page is
    // still on show.
    window_ = kg::initWithFrame<UIWindow>(CGRectMake(0, 0, 320, 480));
    window_->addSubview(page);
    // Layout is what fills in the rows' values. Forcing it here lets a test read them at once
    // without running the loop.
    window_->layoutIfNeeded();
    return page;
  }

  static std::shared_ptr<UIScrollView> scrollView(const VitalsPlugin& page) {
    // A first subview of some other class gives null, which the caller can test for.
    return std::dynamic_pointer_cast<UIScrollView>(page.subviews().at(0));
  }
  static std::shared_ptr<RvSysLabel> row(const VitalsPlugin& page, int index) {
    // The page adds its rows in order of their tags, so the place among the subviews is also the
    // tag.
    return std::dynamic_pointer_cast<RvSysLabel>(
        scrollView(page)->subviews().at(static_cast<size_t>(index)));
  }
  static std::string value(const VitalsPlugin& page, int index) {
    return row(page, index)->lblSubtitle()->text();
  }

  // Runs the main run loop until `watcher` has seen `count` fixes, then one
  // more pass, so that what the page was sent alongside has arrived.
  static void waitForFixes(const FixWatcher& watcher, size_t count) {
    ASSERT_TRUE(
        NSRunLoop::mainRunLoop().runUntil([&] { return watcher.latitudes.size() >= count; }, 10));
    kg::advanceVirtualClock(0.01);
  }

  LibraryDevice device_;
  fs::path proc_;
  std::shared_ptr<UIWindow> window_;
};

}  // namespace

// No settings file is written here, so this also fixes what the page looks like with its switches
// absent, including that no location manager is made.
TEST_F(VitalsPageTest, BuildsTwentyEightRowsInAVerticalPagingScrollView) {
  auto page = makePage();
  EXPECT_EQ(page->frame(), CGRectMake(0, 0, 320, 90));
  EXPECT_FALSE(page->locationManager());
  // An ASSERT, since the lines that follow index into the subviews.
  ASSERT_EQ(page->subviews().size(), 1u);
  auto scroll = scrollView(*page);
  ASSERT_TRUE(scroll);
  EXPECT_EQ(scroll->frame(), CGRectMake(0, 0, 320, 90));
  EXPECT_EQ(scroll->contentSize(), CGSizeMake(320, 630));
  EXPECT_TRUE(scroll->isPagingEnabled());
  EXPECT_FALSE(scroll->bounces());
  EXPECT_EQ(scroll->decelerationRate(), 2.5);
  EXPECT_FALSE(scroll->showsVerticalScrollIndicator());
  EXPECT_FALSE(scroll->showsHorizontalScrollIndicator());
  EXPECT_EQ(scroll->backgroundColor()->alpha(), 0);

  ASSERT_EQ(scroll->subviews().size(), 28u);
  // The page overwrites its row reference on each pass of the loop, which leaves the row with the
  // highest tag.
  EXPECT_EQ(page->sysLabel(), row(*page, 27));
  for (int i = 0; i < 28; ++i) {
    SCOPED_TRACE(i);
    auto r = row(*page, i);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->tag(), i);
    // The last row begins at 2.4 + 22.4 * 27 = 607.2 and ends at 627.2, inside the content height
    // of 630.
    EXPECT_EQ(r->frame(), CGRectMake(10, 2.4 + 22.4 * i, 300, 20));
    EXPECT_EQ(r->backgroundColor()->alpha(), 0);
    // The value lies above the title, both over the whole row but 5 points.
    ASSERT_EQ(r->subviews().size(), 2u);
    EXPECT_EQ(r->subviews()[0], r->lblTitle());
    EXPECT_EQ(r->subviews()[1], r->lblSubtitle());
    for (const auto& label : {r->lblTitle(), r->lblSubtitle()}) {
      EXPECT_EQ(label->frame(), CGRectMake(0, 0, 295, 20));
      EXPECT_EQ(label->font()->pointSize(), 12);
      EXPECT_TRUE(label->font()->isBold());
      EXPECT_EQ(label->backgroundColor()->alpha(), 0);
      // The colours are compared by value through the pointers, so the label may hold a different
      // object of the same colour.
      EXPECT_EQ(*label->textColor(), *UIColor::whiteColor());
      EXPECT_EQ(*label->shadowColor(), *UIColor::blackColor());
      EXPECT_EQ(label->shadowOffset(), CGSizeMake(0, 1));
    }
    EXPECT_EQ(r->lblTitle()->textAlignment(), UITextAlignmentLeft);
    // Row 27, the device identifier, is the only one whose value is centred.
    EXPECT_EQ(r->lblSubtitle()->textAlignment(),
              i == 27 ? UITextAlignmentCenter : UITextAlignmentRight);
  }
  EXPECT_EQ(row(*page, 0)->lblTitle()->text(), "Free RAM");
  EXPECT_EQ(row(*page, 25)->lblTitle()->text(), "Load Average");
  EXPECT_EQ(row(*page, 26)->lblTitle()->text(), "");
  EXPECT_EQ(value(*page, 26), "");
}

TEST_F(VitalsPageTest, TitlesAreLightGreyWithTheBackgroundSetting) {
  struct Case {
    const char* name;
    // Three states are needed: a missing key must act like a stored false, and the optional keeps
    // the two cases apart.
    std::optional<bool> useBackground;
    std::shared_ptr<UIColor> title;
  };
  const Case cases[] = {{"absent", std::nullopt, UIColor::whiteColor()},
                        {"off", false, UIColor::whiteColor()},
                        {"on", true, UIColor::lightGrayColor()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    plist::Dictionary settings;
    // With no value in the case the key stays out of the file altogether.
    if (c.useBackground) settings[kg::shared::kKestrelgateUseBackground] = *c.useBackground;
    writeVitalsSettings(settings);
    auto page = makePage();
    // One row stands for the rest here. Only its title follows the setting; the value stays white.
    EXPECT_EQ(*row(*page, 5)->lblTitle()->textColor(), *c.title);
    EXPECT_EQ(*row(*page, 5)->lblSubtitle()->textColor(), *UIColor::whiteColor());
  }
}

TEST_F(VitalsPageTest, LiveStatisticsRefreshFreeMemoryEveryTwoSeconds) {
  writeVitalsSettings({{kg::shared::kVitalsPluginLiveStats, true}});
  auto page = makePage();
  EXPECT_EQ(value(*page, 0), "... MB");
  // The steps of 1.9 and 0.1 seconds sit on either side of the two-second mark, so a timer that
  // fires early is caught as well as one that fires late.
  kg::advanceVirtualClock(1.9);
  EXPECT_EQ(value(*page, 0), "... MB");
  kg::advanceVirtualClock(0.1);
  EXPECT_EQ(value(*page, 0), "200 MB");
  writeMeminfo(proc_, 250, 50);
  kg::advanceVirtualClock(1.9);
  // The file already says 300, but the row reads it only when the timer fires, at four seconds in
  // all.
  EXPECT_EQ(value(*page, 0), "200 MB");
  kg::advanceVirtualClock(0.1);
  EXPECT_EQ(value(*page, 0), "300 MB");
  writeMeminfo(proc_, 10, 20);
  kg::advanceVirtualClock(2);
  EXPECT_EQ(value(*page, 0), "30 MB");

  // A new layout shows the placeholder again and replaces the timer.
  auto first = row(*page, 0)->statsTimer();
  row(*page, 0)->setNeedsLayout();
  window_->layoutIfNeeded();
  EXPECT_EQ(value(*page, 0), "... MB");
  EXPECT_FALSE(first->isValid());
  kg::advanceVirtualClock(2);
  EXPECT_EQ(value(*page, 0), "30 MB");
}

TEST_F(VitalsPageTest, WithoutLiveStatisticsFreeMemoryIsSetOnceTwoSecondsAfterLayout) {
  writeVitalsSettings({{kg::shared::kVitalsPluginLiveStats, false}});
  auto page = makePage();
  kg::advanceVirtualClock(2);
  EXPECT_EQ(value(*page, 0), "200 MB");
  writeMeminfo(proc_, 250, 50);
  // Time for five refreshes, had a repeating timer been left running.
  kg::advanceVirtualClock(10);
  EXPECT_EQ(value(*page, 0), "200 MB");
  // After its single update the row holds no timer.
  EXPECT_FALSE(row(*page, 0)->statsTimer());

  // The setting is read at each layout.
  writeVitalsSettings({{kg::shared::kVitalsPluginLiveStats, true}});
  row(*page, 0)->setNeedsLayout();
  window_->layoutIfNeeded();
  kg::advanceVirtualClock(2);
  EXPECT_EQ(value(*page, 0), "300 MB");
  // 1 + 1 makes the 2 MB expected after one more interval, which shows that the new layout started
  // a repeating timer.
  writeMeminfo(proc_, 1, 1);
  kg::advanceVirtualClock(2);
  EXPECT_EQ(value(*page, 0), "2 MB");
}

TEST_F(VitalsPageTest, UnreadableMemoryShowsMinusOne) {
  // The file can be opened but has neither of the two fields that are added, and the row must show
  // -1 rather than a believable 0.
  writeText(proc_ / "meminfo", "MemTotal: 1 kB\n");
  auto page = makePage();
  kg::advanceVirtualClock(2);
  EXPECT_EQ(value(*page, 0), "-1 MB");
}

TEST_F(VitalsPageTest, ADroppedPageStopsItsRefresh) {
  writeVitalsSettings({{kg::shared::kVitalsPluginLiveStats, true}});
  auto page = makePage();
  auto timer = row(*page, 0)->statsTimer();
  ASSERT_TRUE(timer && timer->isValid());
  // A weak pointer, so that the test itself does not keep the row alive.
  std::weak_ptr<RvSysLabel> firstRow = row(*page, 0);
  // The window, the local pointer and the window's own owner each have to let go before the page
  // and its rows can be destroyed.
  page->removeFromSuperview();
  page.reset();
  window_.reset();
  // The row is gone although the test still holds its timer, so the timer does not own the row. If
  // it did, the two would keep each other alive.
  EXPECT_TRUE(firstRow.expired());
  EXPECT_FALSE(timer->isValid());
}

TEST_F(VitalsPageTest, RowsShowTheDevice) {
  const auto& profile = device_.profile();
  auto page = makePage();
  const std::string gb = " GB";
  auto endsWithGB = [&](const std::string& text) { return text.ends_with(gb); };
  EXPECT_EQ(value(*page, 3), "5.00 MB");
  EXPECT_EQ(value(*page, 4), "3.00 MB");
  EXPECT_EQ(value(*page, 6), "2861.02 MB");
  EXPECT_EQ(value(*page, 7), "1.00 MB");
  // No settings file was written, so the location rows show their texts for a fix that was never
  // stored.
  EXPECT_EQ(value(*page, 8), "Unknown");
  EXPECT_EQ(value(*page, 10), "0 ft.");
  EXPECT_EQ(value(*page, 11), "0 MPH");
  EXPECT_EQ(value(*page, 13), "iPhone 4 (GSM)");
  // The network, carrier and build come from SpringBoard and CoreTelephony,
  // which the end-to-end tests have.
  EXPECT_TRUE(value(*page, 15).starts_with(profile.systemVersion + " (")) << value(*page, 15);
  EXPECT_EQ(value(*page, 16), profile.serialNumber);
  EXPECT_EQ(value(*page, 17), profile.imei);
  EXPECT_EQ(value(*page, 18), profile.hostName + ".local");
  std::string mac = profile.wifiAddress;
  // The row shows the address in capitals whatever the profile's case. The parameter is unsigned
  // because toupper is not defined for negative values other than EOF.
  std::transform(mac.begin(), mac.end(), mac.begin(),
                 [](unsigned char c) { return std::toupper(c); });
  EXPECT_EQ(value(*page, 19), mac);
  // The size depends on the disk of the host that runs the test, so only its unit is checked.
  EXPECT_PRED1(endsWithGB, value(*page, 20));
  EXPECT_NE(value(*page, 21).find(" on /var, "), std::string::npos) << value(*page, 21);
  EXPECT_EQ(value(*page, 22), std::to_string(profile.cpuFrequency) + " hz");
  EXPECT_EQ(value(*page, 23), std::to_string(profile.busFrequency) + " hz");
  EXPECT_EQ(value(*page, 24), "N90AP, N92AP");
  EXPECT_EQ(value(*page, 25), "0.25, 1.50");
  EXPECT_EQ(value(*page, 27), profile.uniqueIdentifier);

  // Without a load average file the row says so; the others are read afresh.
  fs::remove(proc_ / "loadavg");
  // The cellular interface has no line now. Its row must fall back to "0.00 MB" and not keep the
  // earlier count.
  writeText(proc_ / "net" / "dev", "  eth7: 1048576 1 0 0 0 0 0 0 0 1 0 0 0 0 0 0\n");
  // A second page has a reading of its own, so nothing taken for the first one can show here.
  page = makePage();
  EXPECT_EQ(value(*page, 25), "Error.");
  EXPECT_EQ(value(*page, 3), "1.00 MB");
  EXPECT_EQ(value(*page, 6), "0.00 MB");
}

// The rows of one layout share what it read; a later layout reads again.
TEST_F(VitalsPageTest, ALaterLayoutShowsTheDeviceAsItIsThen) {
  // Unlike the test above, this one keeps the same page, and with it the same shared reading,
  // across both layouts.
  writeVitalsSettings({{kg::shared::kKestrelgateLcoation, "before"}});
  auto page = makePage();
  EXPECT_EQ(value(*page, 3), "5.00 MB");
  EXPECT_EQ(value(*page, 6), "2861.02 MB");
  EXPECT_EQ(value(*page, 8), "before");

  writeText(proc_ / "net" / "dev", "  eth7: 1048576 1 0 0 0 0 0 0 0 1 0 0 0 0 0 0\n");
  // Turning cellular data off is what makes row 5 answer "N/A" further down.
  device_.changeState([](kg::device::State& s) { s.cellularData = false; });
  writeVitalsSettings({{kg::shared::kKestrelgateLcoation, "after"}});
  // Each row is marked, since a row that is not laid out again would go on showing its old text.
  for (int i = 0; i < 28; ++i) row(*page, i)->setNeedsLayout();
  window_->layoutIfNeeded();
  EXPECT_EQ(value(*page, 3), "1.00 MB");
  EXPECT_EQ(value(*page, 5), "N/A");
  EXPECT_EQ(value(*page, 6), "0.00 MB");
  EXPECT_EQ(value(*page, 8), "after");
}

TEST_F(VitalsPageTest, AnAbsentAnswerLeavesTheValueEmpty) {
  auto profile = kg::device::presetProfile("iPod4,1");
  ASSERT_TRUE(profile);
  // Guards the premise: if the preset ever gained an IMEI, the empty value expected below would
  // prove nothing.
  ASSERT_TRUE(profile->imei.empty());
  ASSERT_TRUE(kg::device::writeProfile(*profile));
  kg::device::forgetProfile();
  auto page = makePage();
  EXPECT_EQ(value(*page, 13), "iPod touch 4th Gen");
  // Without an IMEI the value is left empty, while the carrier row has a word of its own for
  // having none.
  EXPECT_EQ(value(*page, 17), "");
  EXPECT_EQ(value(*page, 12), "None");
}

TEST_F(VitalsPageTest, OneLocationFixIsStoredAsTexts) {
  // The extra key shows that storing a fix adds to the file and does not replace it.
  writeVitalsSettings({{kg::shared::kVitalsPluginLocationServices, true}, {"Other", "kept"}});
  ASSERT_TRUE(kg::device::setLocation({37.331820, -122.031180, 12.5, 3.9}));
  auto page = makePage();
  ASSERT_TRUE(page->locationManager());
  EXPECT_EQ(page->locationManager()->desiredAccuracy(), kCLLocationAccuracyBest);
  // The page offers no sign that its fix has come, so a second manager is started after it and its
  // delegate is waited for instead.
  auto watcher = std::make_shared<FixWatcher>();
  auto control = kg::plainInit<CLLocationManager>();
  control->setDelegate(watcher);
  control->startUpdatingLocation();
  waitForFixes(*watcher, 1);

  // Formed after the fix was stored. The virtual clock does not run on with the host's, so both
  // texts are expected to name the same minute.
  const std::string before = VitalsPlugin::DateAndTime();
  auto stored = plist::readDictionary(kVitals);
  EXPECT_EQ(plist::stringForKey(stored, kg::shared::kKestrelgateLcoation),
            "37.33182\u00B0, -122.03118\u00B0");
  EXPECT_EQ(plist::stringForKey(stored, kg::shared::kKestrelgateLocationAltitude), "12.5 ft.");
  EXPECT_EQ(plist::stringForKey(stored, kg::shared::kKestrelgateLcoationSpeed), "3 MPH");
  EXPECT_EQ(plist::stringForKey(stored, kg::shared::kKestrelgateLocationTimeStamp), before);
  EXPECT_EQ(plist::stringForKey(stored, "Other"), "kept");
  EXPECT_TRUE(plist::boolForKey(stored, kg::shared::kVitalsPluginLocationServices));

  // The rows read the stored texts when they are laid out again.
  for (int i : {8, 9, 10, 11}) row(*page, i)->setNeedsLayout();
  window_->layoutIfNeeded();
  EXPECT_EQ(value(*page, 8), "37.33182\u00B0, -122.03118\u00B0");
  EXPECT_EQ(value(*page, 9), before);
  EXPECT_EQ(value(*page, 10), "12.5 ft.");
  EXPECT_EQ(value(*page, 11), "3 MPH");

  // The page has stopped: a later fix is not stored.
  ASSERT_TRUE(kg::device::setLocation({48.8584, 2.2945, 35, 0}));
  // The count covers the whole test, so 2 means the first fix and the new one. The test's own
  // manager was never stopped and still receives it.
  waitForFixes(*watcher, 2);
  EXPECT_EQ(plist::stringForKey(plist::readDictionary(kVitals), kg::shared::kKestrelgateLcoation),
            "37.33182\u00B0, -122.03118\u00B0");
}

TEST_F(VitalsPageTest, AFixWritesNothingWhenTheFileIsGone) {
  writeVitalsSettings({{kg::shared::kVitalsPluginLocationServices, true}});
  auto page = makePage();
  ASSERT_TRUE(page->locationManager());
  // The file is removed between the two moments that matter: the page has already read its switch,
  // and its fix has not been delivered because the run loop has not run yet.
  fs::remove(device_.host(kVitals));
  auto watcher = std::make_shared<FixWatcher>();
  auto control = kg::plainInit<CLLocationManager>();
  control->setDelegate(watcher);
  control->startUpdatingLocation();
  waitForFixes(*watcher, 1);
  // The update must not create the file just to hold the fix.
  EXPECT_FALSE(fs::exists(device_.host(kVitals)));
}

TEST_F(VitalsPageTest, LocationErrorsAreLoggedStopUpdatesAndWriteNothing) {
  struct Case {
    int code;
    const char* reason;
  };
  // Codes 1 and 2 have reasons of their own, and 0 checks the general one.
  const Case cases[] = {
      {1, "user has denied to use current Location"},
      {2, "please check your network connection or that you are not in airplane mode"},
      {0, "unknown network error"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    writeVitalsSettings({{kg::shared::kVitalsPluginLocationServices, true},
                         {kg::shared::kKestrelgateLcoation, "before"}});
    // Taken before the page exists, so the comparisons below cover both the failed fix and the
    // later good one.
    const auto bytes = kg::readFileBytes(kVitals);
    std::vector<std::string> log;
    // Set before the page is made, so that no early line is missed, and collected anew for each
    // case.
    kg::setLogObserver([&](std::string_view text) { log.emplace_back(text); });
    ASSERT_TRUE(kg::device::setLocationError(c.code));
    auto page = makePage();
    auto watcher = std::make_shared<FixWatcher>();
    auto control = kg::plainInit<CLLocationManager>();
    control->setDelegate(watcher);
    control->startUpdatingLocation();
    ASSERT_TRUE(NSRunLoop::mainRunLoop().runUntil([&] { return !watcher->errors.empty(); }, 10));
    kg::advanceVirtualClock(0.01);
    // Removed before the comparison, because the vector it writes to lives only for this pass of
    // the loop.
    kg::setLogObserver({});
    const std::vector<std::string> expected{
        "Location Error: Error Domain=kCLErrorDomain Code=" + std::to_string(c.code) +
            " \"The operation couldn\u2019t be completed. (kCLErrorDomain error " +
            std::to_string(c.code) + ".)\"",
        c.reason};
    // The whole log is compared, so a repeated error or a stray extra line fails the test too. The
    // watcher only records codes and logs nothing.
    EXPECT_EQ(log, expected);
    EXPECT_EQ(kg::readFileBytes(kVitals), bytes);

    // Stopped: the fix that follows is not stored.
    ASSERT_TRUE(kg::device::setLocation({1, 2, 3, 4}));
    // The test's manager goes on after the error and gets this fix. A page that had not stopped
    // would have stored it by the time the wait ends.
    waitForFixes(*watcher, 1);
    EXPECT_EQ(kg::readFileBytes(kVitals), bytes);
  }
}

TEST_F(VitalsPageTest, TheBundleCarriesItsSettingsDescriptionAndIcon) {
  const char* payload = std::getenv("KG_PAYLOAD_DIR");
  ASSERT_TRUE(payload);
  // The plugin's path is absolute on the device. Joined as it stands it would replace the payload
  // folder, so relative_path first takes off the leading slash.
  const fs::path bundle =
      fs::path(payload) / fs::path(kg::shared::bundlePathForPlugin("Vitals")).relative_path();
  EXPECT_TRUE(fs::exists(bundle / "icon.png"));
  auto description = plist::readHostFile(bundle / "settings.plist");
  ASSERT_TRUE(description && description->asDictionary());
  const auto& top = *description->asDictionary();
  // The settings page must write to the same file that the plugin reads, or its switches would
  // have no effect.
  EXPECT_EQ(plist::stringForKey(top, "defaultsPath"), kVitals);
  std::vector<std::string> switches;
  const plist::Array* items = plist::arrayForKey(top, "items");
  ASSERT_TRUE(items);
  for (const auto& item : *items) {
    const auto* cell = item.asDictionary();
    ASSERT_TRUE(cell);
    // Other kinds of cell, such as headings, carry no setting and are passed over.
    if (plist::stringForKey(*cell, "cell") != "switch") continue;
    switches.push_back(plist::stringForKey(*cell, "key").value_or(""));
    EXPECT_FALSE(plist::stringForKey(*cell, "label").value_or("").empty());
    ASSERT_TRUE(cell->count("default"));
    // The default shown must agree with the page, which treats a missing key as off.
    EXPECT_EQ(cell->at("default"), plist::Value(false));
  }
  // Comparing the whole list fixes the order of the switches as well, and an added one fails here
  // until it is listed.
  EXPECT_EQ(switches, (std::vector<std::string>{kg::shared::kVitalsPluginLocationServices,
                                                kg::shared::kVitalsPluginLiveStats}));
}

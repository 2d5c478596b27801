// The widget in a simulated device: real SpringBoard and kgsim processes, the
// real widget bundle and the test plugin pages. The assistant is taken off
// the device so that the shared files hold exactly what each test writes.
#include <CoreFoundation/CFNotificationCenter.h>
#include <Foundation/NSRunLoop.h>
#include <KGDeviceFiles/DevicePath.h>
#include <KGDeviceFiles/PlistFile.h>
#include <KGTesting/DumpedView.h>
#include <KGTesting/TemporaryDevice.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace {

namespace fs = std::filesystem;
using kg::testing::CommandResult;
using kg::testing::Json;
using kg::testing::TemporaryDevice;

const std::string kPluginsFolder = "/Library/Application Support/Kestrelgate Pro/Plugins";
const std::string kMainSettings =
    "/private/var/mobile/Library/Preferences/com.thornbeck.kestrelgate.plist";
const std::string kEnabledList =
    "/private/var/mobile/Library/Preferences/com.thornbeck.kestrelgatepro.plugins.enabled.plist";
const std::string kOrderTable =
    "/private/var/mobile/Library/Preferences/com.thornbeck.kestrelgatepro.plugins.plist";

// Letters run on from 'A', so 22 names end at TestPageV ('A' + 21). The names stay alphabetic for
// counts up to 26.
std::vector<std::string> pageNames(int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back("TestPage" + std::string(1, char('A' + i)));
  return names;
}

// Depth-first: the first view whose class is `cls` and that `match` accepts.
const Json* findView(const Json& view, const std::string& cls,
                     const std::function<bool(const Json&)>& match = nullptr) {
  // A null `match` accepts any view of the class. The result points into `view`, so the tree
  // passed in must outlive it, and it is null when nothing fits.
  return kg::testing::firstView(
      view, [&](const Json& v) { return v.text("class") == cls && (!match || match(v)); });
}

// Compares the whole text, line breaks and the spaces around them included. A label that merely
// contains `text` is not found.
const Json* findLabel(const Json& view, const std::string& text) {
  return findView(view, "UILabel", [&](const Json& v) { return v.text("text") == text; });
}

// Gives the macros a plain call to take. A bare braced list would be split at its commas, which is
// why the other vectors in EXPECT_EQ stand in extra parentheses.
std::vector<double> rect(double x, double y, double w, double h) {
  return {x, y, w, h};
}

// One simulated device per test, with the widget switched on and 22 test pages copied in but none
// enabled yet. Tests write the shared files first, then boot, open and read the view tree back as
// JSON.
class WidgetDevice {
 public:
  explicit WidgetDevice(const std::string& model = "iPhone3,1")
      : device(TemporaryDevice::installed(model)) {
    fs::remove(host("/Library/MobileSubstrate/DynamicLibraries/KestrelgateProAssistant.dylib"));
    fs::remove(host("/Library/MobileSubstrate/DynamicLibraries/KestrelgateProAssistant.plist"));
    const fs::path payload = std::getenv("KG_TEST_PAYLOAD_DIR");
    for (const auto& name : pageNames(22)) {
      // The device path is absolute, and joining an absolute path to `payload` would replace it.
      // Dropping the leading slash with substr(1) keeps the source below the payload folder.
      const std::string path = kPluginsFolder + "/" + name + ".bundle";
      device.copyIntoDevice(payload / path.substr(1), path);
    }
    settings = {{"kKestrelgateEnableWidget", true}};
    writeSettings();
  }

  fs::path host(const std::string& devicePath) const { return device.host(devicePath); }

  // Replaces the whole file with the `settings` member, so keys the device has saved there since
  // are lost unless the test holds them too.
  void writeSettings() { plist::writeHostFile(host(kMainSettings), plist::Value(settings)); }
  void set(const char* key, plist::Value value) {
    settings.insert_or_assign(key, std::move(value));
    writeSettings();
  }
  // Reads the file as the device left it, not the `settings` member. A missing file or one that is
  // not a dictionary gives an empty dictionary.
  plist::Dictionary readSettings() const {
    auto value = plist::readHostFile(host(kMainSettings));
    return value && value->asDictionary() ? *value->asDictionary() : plist::Dictionary{};
  }

  // Writes the list and a matching order table numbered from 0, so {"TestPageA", "TestPageB"}
  // gives 0 and 1. No names still writes both files, only empty, which differs from having no list
  // at all.
  void enable(const std::vector<std::string>& names) {
    plist::Array list;
    plist::Dictionary table;
    for (std::size_t i = 0; i < names.size(); ++i) {
      list.emplace_back(names[i]);
      table.insert_or_assign(names[i], static_cast<int>(i));
    }
    plist::writeHostFile(host(kEnabledList), plist::Value(list));
    plist::writeHostFile(host(kOrderTable), plist::Value(table));
  }
  // Changes the numbers alone and leaves the enabled list as it was, so a test can make the two
  // disagree.
  void writeOrderTable(const plist::Dictionary& table) {
    plist::writeHostFile(host(kOrderTable), plist::Value(table));
  }

  void run(const std::vector<std::string>& args) {
    // ASSERT_EQ returns from run() only. The test that called it is marked as failed but carries
    // on with its next line.
    CommandResult result = device.kgsim(args);
    ASSERT_EQ(result.status, 0) << args[0] << ": " << result.err << result.out;
  }
  void boot() { run({"boot", "--virtual-clock"}); }

  Json dump() { return kg::testing::parseJson(device.kgsim({"dump"}).out); }
  // The widget's root view: the first view of the first Notification Center row.
  Json widget() {
    Json window = dump();
    // An empty window gives a null value, since front() must not be called on an empty array.
    if (window.array("subviews").empty()) return {};
    return window.array("subviews").front().array("subviews").front();
  }
  // Opens and then takes a fresh dump. Each Json is a picture of one moment, so after a drag,
  // rotation or clock step the tests must call widget() again.
  Json open() {
    run({"nc", "open"});
    return widget();
  }
  void close() { run({"nc", "close"}); }

  TemporaryDevice device;
  // The test's own copy of the main settings. It does not pick up what the widget writes to the
  // file.
  plist::Dictionary settings;
};

// The strip must be present, as the pointer is followed directly. The reference lives only as long
// as the `widget` value it was taken from.
const Json& strip(const Json& widget) {
  return *findView(widget, "UIScrollView");
}
const Json& dots(const Json& widget) {
  return *findView(widget, "UIPageControl");
}

TEST(WidgetEndToEnd, DisabledWidgetTakesNoRow) {
  WidgetDevice d;
  d.set("kKestrelgateEnableWidget", false);
  d.enable({"TestPageA"});
  d.boot();
  d.run({"nc", "open"});
  // No view and height 0: the window holds only the grabber and the status bar.
  const Json window = d.dump();
  const auto& shown = window.array("subviews");
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text("class"), "UIImageView");
}

TEST(WidgetEndToEnd, PagesArePlacedByTheirNumbersAndRebuiltAtEachOpening) {
  WidgetDevice d;
  d.set("kKestrelgateUseBackground", true);
  d.enable({"TestPageA", "TestPageB"});
  d.boot();

  Json widget = d.open();
  EXPECT_EQ(widget.numbers("frame"), rect(1, 0, 318, 100));
  EXPECT_EQ(findView(widget, "UIImageView")->numbers("frame"), rect(0, 0, 318, 100));
  // Two pages of 320 make the strip's content 640 wide.
  EXPECT_EQ(strip(widget).numbers("contentSize"), (std::vector<double>{640, 100}));
  const auto& pages = strip(widget).array("subviews");
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].text("class"), "TestPageAPlugin");
  // Page 0 starts at 1 and not at 0, while later pages start at their number times 320.
  EXPECT_EQ(pages[0].numbers("frame"), rect(1, 0, 320, 100));
  EXPECT_EQ(pages[1].text("class"), "TestPageBPlugin");
  EXPECT_EQ(pages[1].numbers("frame"), rect(320, 0, 320, 100));
  EXPECT_TRUE(findLabel(pages[1], "TestPageB"));
  d.close();

  // An enabled page numbered as removed is what a drop cut off leaves: the
  // number is repaired to the page's place.
  d.writeOrderTable({{"TestPageA", 0}, {"TestPageB", 99}});
  widget = d.open();
  ASSERT_EQ(strip(widget).array("subviews").size(), 2u);
  EXPECT_EQ(strip(widget).array("subviews")[1].numbers("frame"), rect(320, 0, 320, 100));
  EXPECT_EQ(dots(widget).number("numberOfPages"), 2);
  d.close();

  // The files change while Notification Center is closed, so finding 22 pages at the next opening
  // proves that the strip was built again.
  d.enable(pageNames(22));
  widget = d.open();
  const auto& all = strip(widget).array("subviews");
  ASSERT_EQ(all.size(), 22u);
  EXPECT_EQ(all[21].text("class"), "TestPageVPlugin");
  EXPECT_EQ(all[21].numbers("frame"), rect(1, 0, 320, 100)) << "the 22nd page sits like page 0";
  // Page 20 is the last of this run with a place of its own: 20 * 320 = 6400.
  EXPECT_EQ(all[20].numbers("frame"), rect(6400, 0, 320, 100));
}

TEST(WidgetEndToEnd, HeldViewIsReturnedWithoutReadingTheLists) {
  WidgetDevice d;
  d.enable({"TestPageA", "TestPageB"});
  d.boot();
  d.open();
  // Closing while disabled keeps the built view; the next opening gets it back.
  d.set("kKestrelgateEnableWidget", false);
  d.close();
  d.set("kKestrelgateEnableWidget", true);
  // With the list gone, a rebuild could not find the two pages. Seeing them below means that the
  // view built at the first opening came back.
  fs::remove(d.host(kEnabledList));
  Json widget = d.open();
  EXPECT_EQ(strip(widget).array("subviews").size(), 2u);
  EXPECT_FALSE(findLabel(widget, "There are no plugins enabled \n for Kestrelgate Pro."));
}

TEST(WidgetEndToEnd, EmptyPluginsFolderSaysSoAndEndsTheLoadingScreens) {
  WidgetDevice d;
  // The folder is made again after its removal, so the widget meets an existing but empty folder
  // while the enabled list still names TestPageA.
  fs::remove_all(d.host(kPluginsFolder));
  fs::create_directories(d.host(kPluginsFolder));
  d.set("kKestrelgateShowLoadingHUD", true);
  d.enable({"TestPageA"});
  d.boot();
  Json widget = d.open();
  const Json* label = findLabel(widget,
                                "No plugins were found! \n Please launch the Kestrelgate Pro app "
                                "\n and install at least 1 plugin.");
  ASSERT_TRUE(label);
  EXPECT_EQ(label->numbers("frame"), rect(0, 20, 320, 60));
  EXPECT_EQ(label->number("numberOfLines"), 3);
  EXPECT_TRUE(strip(widget).array("subviews").empty());
  d.close();
  // Moves the clock beyond the loading screen's time, so that the first opening's screen cannot be
  // mistaken for a new one.
  d.run({"advance", "2"});
  widget = d.open();
  // This is the loading screen's title. The message about missing plugins also mentions the name,
  // but findLabel compares whole texts and so passes over it.
  EXPECT_FALSE(findLabel(widget, "Kestrelgate Pro")) << "the build-once flag is set";
}

TEST(WidgetEndToEnd, EmptyEnabledListSaysSoAndTheLoadingScreenMayShowAgain) {
  WidgetDevice d;
  d.set("kKestrelgateShowLoadingHUD", true);
  d.enable({});
  d.boot();
  // The second round is the one that matters: with nothing enabled, the first opening does not use
  // up the loading screen. The clock step between the rounds outlasts the first screen.
  for (int opening = 0; opening < 2; ++opening) {
    Json widget = d.open();
    EXPECT_TRUE(findLabel(widget, "There are no plugins enabled \n for Kestrelgate Pro."));
    EXPECT_TRUE(findLabel(widget, "loading, please wait...")) << "opening " << opening;
    d.close();
    d.run({"advance", "2"});
  }
}

TEST(WidgetEndToEnd, RemembersThePageItWasLeftOn) {
  WidgetDevice d;
  d.set("kKestrelgateShowPageDotIndicators", true);
  d.enable(pageNames(3));
  d.boot();

  // Remember off: every opening starts at page 0, yet closing records the page.
  Json widget = d.open();
  EXPECT_EQ(strip(widget).numbers("contentOffset"), (std::vector<double>{0, 0}));
  // Drags 200 points to the left, from x 250 to 50, and the strip comes to rest one whole page on,
  // at 320.
  d.run({"drag", "250", "70", "50", "70"});
  // Dumps again without reopening, because with remembering off a new opening would go back to
  // page 0.
  widget = d.widget();
  EXPECT_EQ(strip(widget).numbers("contentOffset"), (std::vector<double>{320, 0}));
  EXPECT_EQ(dots(widget).number("currentPage"), 1);
  d.close();
  auto saved = d.readSettings();
  EXPECT_EQ(plist::integerForKey(saved, "kKestrelgateLastActivePage"), 1);
  EXPECT_EQ(plist::stringForKey(saved, "kKestrelgateLastActivePageName"), "TestPageB");
  widget = d.open();
  EXPECT_EQ(strip(widget).numbers("contentOffset"), (std::vector<double>{0, 0}));
  d.close();

  // Edits the file through kgsim because set() would rewrite it from the test's dictionary and
  // drop the page that closing recorded.
  d.run({"plist", "set", kMainSettings, "kKestrelgateRememberLastActivePage", "bool", "true"});
  // Only the number changes; the stored name still comes from an earlier close. Opening at 2 * 320
  // = 640 therefore shows that the number decides the page.
  d.run({"plist", "set", kMainSettings, "kKestrelgateLastActivePage", "integer", "2"});
  widget = d.open();
  EXPECT_EQ(strip(widget).numbers("contentOffset"), (std::vector<double>{640, 0}));
  EXPECT_EQ(dots(widget).number("currentPage"), 2);
  EXPECT_FALSE(dots(widget).flag("hidden"));
  d.close();
  saved = d.readSettings();
  EXPECT_EQ(plist::integerForKey(saved, "kKestrelgateLastActivePage"), 2);
  EXPECT_EQ(plist::stringForKey(saved, "kKestrelgateLastActivePageName"), "TestPageC");
}

TEST(WidgetEndToEnd, RotationSwitchesBetweenNarrowAndWide) {
  WidgetDevice d;
  d.set("kKestrelgateUseBackground", true);
  d.enable(pageNames(2));
  d.boot();
  d.open();
  // Rotates with the widget open, so the views already on screen have to move. Orientation 3 is
  // landscape, and 2 below is portrait upside down.
  d.run({"rotate", "3"});
  Json widget = d.widget();
  EXPECT_EQ(findView(widget, "UIImageView")->numbers("frame"), rect(1, 0, 474, 100));
  EXPECT_EQ(strip(widget).numbers("frame"), rect(82, 0, 320, 100));
  // The dots are centred on the wide background: 223 + 30 / 2 = 238, and 1 + 474 / 2 = 238.
  EXPECT_EQ(dots(widget).numbers("frame"), rect(223, 85, 30, 12));
  d.run({"rotate", "2"});
  widget = d.widget();
  EXPECT_EQ(findView(widget, "UIImageView")->numbers("frame"), rect(0, 0, 318, 100));
  EXPECT_EQ(strip(widget).numbers("frame"), rect(1, 0, 320, 100));
  EXPECT_EQ(dots(widget).numbers("frame"), rect(145, 85, 30, 12));
}

TEST(WidgetEndToEnd, PadIsAlwaysWide) {
  WidgetDevice d("iPad2,1");
  d.enable(pageNames(2));
  d.boot();
  Json widget = d.open();
  EXPECT_EQ(strip(widget).numbers("frame"), rect(82, 0, 320, 100));
  // The same orientation puts a phone's strip at x 1; on the pad it has to stay at 82.
  d.run({"rotate", "2"});
  EXPECT_EQ(strip(d.widget()).numbers("frame"), rect(82, 0, 320, 100));
}

// Kept outside the test because the callback is a plain function without captures, and the
// observer pointer it is given is null.
int locationRequests = 0;
void countLocationRequest(CFNotificationCenterRef, void*, const char*, const void*, const void*) {
  ++locationRequests;
}

TEST(WidgetEndToEnd, LoadingScreenAndLocationRequestOnlyBeforeTheFirstBuild) {
  WidgetDevice d;
  d.set("kKestrelgateShowLoadingHUD", true);
  d.set("kKestrelgateLocationServices", true);
  d.enable(pageNames(2));
  kg::files::setRoot(d.device.root());
  // Added before the widget first opens, since a Darwin notification is not kept for observers
  // that register later.
  CFNotificationCenterAddObserver(CFNotificationCenterGetDarwinNotifyCenter(), nullptr,
                                  countLocationRequest,
                                  "com.thornbeck.kestrelgatepro.updatelocation", nullptr,
                                  CFNotificationSuspensionBehaviorDeliverImmediately);
  d.boot();

  Json widget = d.open();
  // The loading screen is a plain UIView, so its frame has to identify it: 102.5 + 115 / 2 = 160
  // and 20 + 60 / 2 = 50.
  const Json* screen = findView(widget, "UIView", [](const Json& v) {
    return v.numbers("frame") == std::vector<double>{102.5, 20, 115, 60};
  });
  ASSERT_TRUE(screen) << "the loading screen centred at (160, 50) of the narrow layout";
  // Later subviews are drawn on top, so being last means lying over the strip. Comparing addresses
  // works because `screen` points into this same `widget`, which must not be reassigned before the
  // last use of `screen`.
  EXPECT_EQ(&widget.array("subviews").back(), screen) << "over the strip";
  EXPECT_TRUE(findLabel(*screen, "Kestrelgate Pro"));
  EXPECT_TRUE(findLabel(*screen, "loading, please wait..."));
  EXPECT_TRUE(findView(*screen, "UIActivityIndicatorView"));
  // The callback arrives through this process's run loop, so the loop has to run before the count
  // can change.
  NSRunLoop::mainRunLoop().runUntil([] { return locationRequests > 0; }, 10);
  EXPECT_EQ(locationRequests, 1);

  // The two steps bracket the end of the loading screen: still there after 1.4, gone after 1.6 in
  // total.
  d.run({"advance", "1.4"});
  EXPECT_TRUE(findLabel(d.widget(), "loading, please wait..."));
  d.run({"advance", "0.2"});
  EXPECT_FALSE(findLabel(d.widget(), "loading, please wait..."));

  d.close();
  widget = d.open();
  EXPECT_FALSE(findLabel(widget, "loading, please wait...")) << "never after the first build";
  // The condition is never true, so the loop runs for its full time and a second request would
  // have the chance to arrive and be counted.
  NSRunLoop::mainRunLoop().runUntil([] { return false; }, 0.5);
  EXPECT_EQ(locationRequests, 1);
  CFNotificationCenterRemoveEveryObserver(CFNotificationCenterGetDarwinNotifyCenter(), nullptr);
}

TEST(WidgetEndToEnd, SnapshotShowsThePagesAndDots) {
  WidgetDevice d;
  d.set("kKestrelgateUseBackground", true);
  d.set("kKestrelgateShowPageDotIndicators", true);
  d.enable(pageNames(3));
  d.boot();
  d.open();
  const fs::path picture = d.device.root() / "widget.png";
  d.run({"snapshot", picture.string(), "--scale", "2"});
  // Checks only that a picture of some size was written; no pixels are compared.
  EXPECT_GT(fs::file_size(picture), 1000u);
}

}  // namespace

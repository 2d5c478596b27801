#pragma once
// The settings program on a simulated device, for the tests of its screens.
//
// A device made from the build's payload (the real assistant loaded into
// SpringBoard, the shipped plugins and themes) is booted on its virtual
// clock; the fixture waits until the assistant has written the main settings
// file and the plugin lists, then the test launches the program and drives it
// through kgsim's verbs:
//
//   class ThemeBrowserTest : public kg::prefs::testing::PrefsOnDevice {};
//   TEST_F(ThemeBrowserTest, ChoosingAThemeStoresIt) {
//     boot();                         // or boot("iPad2,1"), or boot after device->writeFile(...)
//     launch();                       // the main screen is on screen
//     tapText("Theme");               // a row by its text (tapRow(2, 0) by its place)
//     EXPECT_NE(screenText().find("Frost"), std::string::npos);
//     toggle("Page Dots");            // the switch in the row showing that text
//     back();                         // the navigation bar's back button
//     EXPECT_TRUE(setting("kKestrelgateShowPageDotIndicators").boolValue());
//     snapshot("theme-browser");      // kept in $KG_KEEP_SNAPSHOTS when set
//   }
//
// Every verb asserts that kgsim succeeded. `device` is the TemporaryDevice:
// its waitFor, writeFile, copyIntoDevice and log serve as usual.
#include <CoreFoundation/CFNotificationCenter.h>
#include <KGPropertyList/Plist.h>
#include <KGTesting/DumpedView.h>
#include <KGTesting/TemporaryDevice.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kg::prefs::testing {

using kg::testing::DumpedView;
using kg::testing::Json;

inline constexpr const char* kPrefsIdentifier = "com.thornbeck.kestrelgateprefs";
inline constexpr const char* kPrefsApp = "/Applications/KestrelgatePrefs.app";

class PrefsOnDevice : public ::testing::Test {
 protected:
  // Makes the device of `model` ("iPhone3,1", "iPad2,1", ...), lets
  // `beforeBoot` change its files, boots it and waits for the assistant's
  // first settings and plugin lists.
  void boot(const std::string& model = "iPhone3,1",
            const std::function<void(kg::testing::TemporaryDevice&)>& beforeBoot = {});
  // Opens the settings program (a fresh launch, or back from the background).
  void launch();
  // The home button: the program goes to the background.
  void home();
  void quit();

  // kgsim with these words; the test fails when kgsim does.
  kg::testing::CommandResult run(const std::vector<std::string>& words);
  void tapRow(int section, int row);
  void tapText(const std::string& text);
  void toggle(const std::string& rowText);
  void back();
  void advance(double seconds);

  // `kgsim dump --text` of what is on screen.
  std::string screenText();
  // Waits, bounded, until `dump --text` of the screen contains `fragment`
  // (a page that loads, a screen that comes); fails with the last text.
  ::testing::AssertionResult waitForScreenText(const std::string& fragment);
  // Waits, bounded, for a condition outside the device's files (a loopback
  // server's requests), looking again at growing intervals.
  static ::testing::AssertionResult waitUntil(const std::string& description,
                                              const std::function<bool()>& holds);
  // The view tree of what is on screen; views are found in it by class,
  // text and tag. The views found point into the tree: keep it while they
  // are used.
  Json dump();
  std::vector<DumpedView> views(const Json& tree, const std::function<bool(const Json&)>& match);
  std::vector<DumpedView> viewsOfClass(const Json& tree, const std::string& className);
  // The alert on screen, if there is one.
  std::optional<DumpedView> visibleAlert(const Json& tree);

  // A snapshot of the screen as NAME.png beside the device; copied into
  // $KG_KEEP_SNAPSHOTS when that is set.
  std::filesystem::path snapshot(const std::string& name);

  // The main settings file, read whole, and one of its values (false when absent).
  plist::Dictionary mainSettings();
  plist::Value setting(const std::string& key);
  // `kgsim plist set` of the main settings file: TYPE is bool, integer, string, ...
  void setSetting(const std::string& key, const std::string& type, const std::string& value);
  void removeSetting(const std::string& key);
  // Any property list of the device, read whole; nothing when unreadable.
  std::optional<plist::Value> plistAt(const std::string& devicePath);

  std::optional<kg::testing::TemporaryDevice> device;
};

// Counts the Darwin notifications this test process receives on the
// current device (a TemporaryDevice makes itself current).
class DarwinCounter {
 public:
  explicit DarwinCounter(const std::vector<std::string>& names);
  ~DarwinCounter();
  DarwinCounter(const DarwinCounter&) = delete;
  DarwinCounter& operator=(const DarwinCounter&) = delete;

  // Runs this process's run loop until `name` has arrived at least `count`
  // times, for at most `seconds`; true when it has.
  bool waitFor(const std::string& name, int count = 1, double seconds = 30);
  // Deliveries that have arrived so far (posts in quick succession may
  // arrive as one), after a turn of the run loop that does not wait.
  int received(const std::string& name);
  void reset();

 private:
  static void deliver(CFNotificationCenterRef, void* observer, const char* name, const void*,
                      const void*);
  std::map<std::string, int> counts_;
};

}  // namespace kg::prefs::testing

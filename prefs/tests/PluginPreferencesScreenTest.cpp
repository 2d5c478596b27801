// The plugin preferences screens in the settings program on a booted
// device: the plugins that carry a settings page, a page built from the
// plugin's own description, and the values it stores as the plugin reads
// them at the next Notification Center opening.
#include <KGDeviceFiles/PlistFile.h>
#include <KGSystem/HostSources.h>
#include <Shared/Keys.h>
#include <Shared/Paths.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "PrefsOnDevice.h"

namespace {

namespace fs = std::filesystem;
using kg::prefs::testing::PrefsOnDevice;

const std::string kPlugins = std::string(kg::shared::kSupportFolder) + "/Plugins/";
const char* const kVitals = kg::shared::kVitalsSettingsPath;
constexpr const char* kPrefsDefaults =
    "/private/var/mobile/Library/Preferences/com.thornbeck.kestrelgateprefs.plist";

void writeText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

class PluginPreferencesScreenTest : public PrefsOnDevice {
 protected:
  void TearDown() override {
    kg::sys::setProcRoot({});
    if (!proc_.empty()) fs::remove_all(proc_);
  }

  // The device's processes read this test's meminfo as /proc's.
  void useFixtureProc() {
    proc_ = fs::temp_directory_path() / ("kg-prefs-proc-" + std::to_string(::getpid()));
    writeMeminfo(100, 100);
    writeText(proc_ / "loadavg", "0.25 1.50 2.75 1/100 4242\n");
    writeText(proc_ / "net" / "dev", "    lo: 1 1 0 0 0 0 0 0 1 1 0 0 0 0 0 0\n");
    kg::sys::setProcRoot(proc_);
  }
  void writeMeminfo(int freeMiB, int inactiveMiB) {
    writeText(proc_ / "meminfo", "MemTotal: 2097152 kB\nMemFree: " +
                                     std::to_string(freeMiB * 1024) + " kB\nActive: 1 kB\n" +
                                     "Inactive: " + std::to_string(inactiveMiB * 1024) + " kB\n");
  }

  void openPluginPreferences() {
    tapText("Plugin Manager");
    tapText("Plugin Preferences");
  }

  // The free-memory row of the Vitals page in Notification Center.
  std::string freeMemory() {
    auto tree = dump();
    auto rows = views(tree, [](const kg::testing::Json& v) {
      return v.text("class") == "RvSysLabel" && v.number("tag", -1) == 0;
    });
    if (rows.size() != 1) return "(no row)";
    const auto& labels = rows[0].json->array("subviews");
    return labels.size() == 2 ? labels[1].text("text") : "(no labels)";
  }

  plist::Dictionary vitalsSettings() {
    auto file = plistAt(kVitals);
    return file && file->asDictionary() ? *file->asDictionary() : plist::Dictionary{};
  }

  bool shows(const std::string& text) {
    const std::string screen = screenText();
    if (screen.find(text) != std::string::npos) return true;
    ADD_FAILURE() << text << " not in\n" << screen;
    return false;
  }

  fs::path proc_;
};

TEST_F(PluginPreferencesScreenTest, TheVitalsSwitchesChangeWhatItsPageDoesAtTheNextOpening) {
  useFixtureProc();
  boot();
  // Only the Vitals page in the widget.
  ASSERT_TRUE(plist::writeHostFile(device->host(kg::shared::kEnabledListPath),
                                   plist::Value(plist::Array{"Vitals"})));
  ASSERT_TRUE(plist::writeHostFile(device->host(kg::shared::kOrderTablePath),
                                   plist::Value(plist::Dictionary{{"Vitals", 0}})));
  launch();
  openPluginPreferences();
  EXPECT_TRUE(shows("navigation bar \"Plugin Settings\""));
  EXPECT_TRUE(shows("cell \"Vitals\" disclosure"));
  tapText("Vitals");
  EXPECT_TRUE(shows("navigation bar \"Vitals\""));
  EXPECT_TRUE(shows("cell \"Location Services\" [switch off]"));
  EXPECT_TRUE(shows("cell \"Live Statistics\" [switch off]"));
  // Opening the page made the values file.
  EXPECT_EQ(plistAt(kVitals), plist::Value(plist::Dictionary{}));

  toggle("Location Services");
  toggle("Live Statistics");
  EXPECT_EQ(vitalsSettings(), (plist::Dictionary{{kg::shared::kVitalsPluginLocationServices, true},
                                                 {kg::shared::kVitalsPluginLiveStats, true}}));
  EXPECT_TRUE(device->waitFor(kg::testing::logLine("VALUE: 1  KEY: kVitalsPluginLiveStats")));
  snapshot("prefs-vitals-preferences");

  // On: one location fix stored, and free memory followed every 2 seconds.
  run({"location", "37.331820", "-122.031180", "12.5", "3.9"});
  home();
  run({"nc", "open"});
  const std::string fix = "37.33182\u00B0, -122.03118\u00B0";
  ASSERT_TRUE(device->waitFor(
      kg::testing::plistContent(kVitals, "with the fix stored", [&](const plist::Value& file) {
        const auto* settings = file.asDictionary();
        return settings && plist::stringForKey(*settings, kg::shared::kKestrelgateLcoation) == fix;
      })));
  advance(2);
  EXPECT_EQ(freeMemory(), "200 MB");
  writeMeminfo(250, 50);
  advance(2);
  EXPECT_EQ(freeMemory(), "300 MB");

  // Off again: no fix taken, free memory read once.
  run({"nc", "close"});
  launch();
  EXPECT_TRUE(shows("cell \"Live Statistics\" [switch on]"));
  toggle("Location Services");
  toggle("Live Statistics");
  auto settings = vitalsSettings();
  EXPECT_FALSE(plist::boolForKey(settings, kg::shared::kVitalsPluginLiveStats));
  EXPECT_FALSE(plist::boolForKey(settings, kg::shared::kVitalsPluginLocationServices));
  // What the plugin stored while the page was open stays.
  EXPECT_EQ(plist::stringForKey(settings, kg::shared::kKestrelgateLcoation), fix);

  run({"location", "48.858400", "2.294500", "35", "0"});
  home();
  writeMeminfo(10, 10);
  run({"nc", "open"});
  advance(2);
  EXPECT_EQ(freeMemory(), "20 MB");
  writeMeminfo(400, 100);
  advance(6);
  EXPECT_EQ(freeMemory(), "20 MB");
  EXPECT_EQ(plist::stringForKey(vitalsSettings(), kg::shared::kKestrelgateLcoation), fix);
}

TEST_F(PluginPreferencesScreenTest, ANegatedSwitchWhoseKeyIsAbsentShowsItsDefaultAndStoresFalse) {
  const std::string values = "/private/var/mobile/Library/Preferences/com.example.dimmer.plist";
  boot("iPhone3,1", [&](kg::testing::TemporaryDevice& d) {
    d.makeFolder(kPlugins + "Dimmer.bundle");
    plist::Array items{
        plist::Dictionary{{"cell", "group"}, {"label", "Display"}},
        plist::Dictionary{{"cell", "switch"},
                          {"label", "Show Titles"},
                          {"key", "hideTitles"},
                          {"default", false},
                          {"negate", true}},
    };
    ASSERT_TRUE(plist::writeHostFile(
        d.host(kPlugins + "Dimmer.bundle/settings.plist"),
        plist::Value(plist::Dictionary{{"defaultsPath", values}, {"items", std::move(items)}})));
    // Listed under its plain name, whose page looks in "Notes.bundle" and finds none.
    d.writeFile(kPlugins + "Notes/settings.plist", "");
  });
  launch();
  device->clearLog();
  openPluginPreferences();
  EXPECT_TRUE(shows("cell \"Dimmer\" disclosure"));
  EXPECT_TRUE(shows("cell \"Notes\" disclosure"));
  EXPECT_TRUE(shows("cell \"Vitals\" disclosure"));
  const auto texts = device->logTexts();
  EXPECT_EQ(std::count(texts.begin(), texts.end(), " - - has Settings.plist"), 3);

  tapText("Dimmer");
  EXPECT_TRUE(shows("cell \"Show Titles\" [switch off]"));
  EXPECT_EQ(plistAt(values), plist::Value(plist::Dictionary{}));
  toggle("Show Titles");
  EXPECT_EQ(plistAt(values), plist::Value(plist::Dictionary{{"hideTitles", false}}));
  EXPECT_TRUE(device->waitFor(kg::testing::logLine("VALUE: 0  KEY: hideTitles")));

  // The file holding false shows the switch on.
  back();
  tapText("Dimmer");
  EXPECT_TRUE(shows("cell \"Show Titles\" [switch on]"));
  toggle("Show Titles");
  EXPECT_EQ(plistAt(values), plist::Value(plist::Dictionary{{"hideTitles", true}}));

  back();
  tapText("Notes");
  EXPECT_TRUE(shows("navigation bar \"Notes\""));
  EXPECT_EQ(screenText().find("cell "), std::string::npos) << screenText();
  auto defaults = plistAt(kPrefsDefaults);
  ASSERT_TRUE(defaults && defaults->asDictionary());
  EXPECT_EQ(plist::stringForKey(*defaults->asDictionary(), kg::shared::kKestrelgateWorkingPlugin),
            "Notes");
}

}  // namespace

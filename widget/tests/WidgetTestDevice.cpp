/*
 * Sets up one simulated device for the tests of a process and gives them ways to change its
 * settings, plugin lists, plugins folder and model. The first call of shared() builds it with 22
 * working pages and two defective bundles. Later calls return the same device, so changes carry
 * over from test to test, and each test must write or restore what it relies on.
 */
#include "WidgetTestDevice.h"

#include <KGDevice/Profile.h>
#include <KGDeviceFiles/PlistFile.h>
#include <KGRuntime/Clock.h>
#include <Shared/Paths.h>
#include <Shared/Settings.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace kg::widget::testing {

namespace {

constexpr const char* kPluginsFolder = "/Library/Application Support/Kestrelgate Pro/Plugins";
constexpr const char* kHiddenPluginsFolder =
    "/Library/Application Support/Kestrelgate Pro/Plugins.hidden";

fs::path testPayload() {
  const char* dir = std::getenv("KG_TEST_PAYLOAD_DIR");
  // Stops with a clear message, because a path must not be built from a null pointer.
  if (!dir) throw std::runtime_error("KG_TEST_PAYLOAD_DIR is not set");
  return dir;
}

void writeInfo(const fs::path& bundle, const std::string& executable,
               const std::string& principalClass) {
  plist::Dictionary info{{"CFBundleExecutable", executable},
                         {"CFBundleIdentifier", "com.thornbeck.kestrelgatepro.tests.broken"},
                         {"NSPrincipalClass", principalClass}};
  plist::writeHostFile(bundle / "Info.plist", plist::Value(info));
}

}  // namespace

WidgetTestDevice& WidgetTestDevice::shared() {
  static WidgetTestDevice device;
  return device;
}

WidgetTestDevice::WidgetTestDevice() {
  kg::useVirtualClock();

  const auto plugins = hostPath(kPluginsFolder);
  fs::create_directories(plugins);
  // The dot makes the absolute device path relative ("./Library/..."), so that joining appends it
  // to the payload folder instead of replacing it.
  const auto source = testPayload() / ("." + std::string(kPluginsFolder));
  for (const auto& name : testPageNames(22)) {
    fs::copy(source / (name + ".bundle"), plugins / (name + ".bundle"),
             fs::copy_options::recursive);
  }
  fs::copy(source / "TestPageA.bundle", plugins / "NoClass.bundle", fs::copy_options::recursive);
  // The bundle keeps TestPageA's working code, but its rewritten Info.plist names a class that the
  // code does not have. Broken.bundle below fails earlier, as its executable is only text.
  writeInfo(plugins / "NoClass.bundle", "TestPageA", "NoSuchPlugin");
  fs::create_directories(plugins / "Broken.bundle");
  writeInfo(plugins / "Broken.bundle", "Broken", "BrokenPlugin");
  std::ofstream(plugins / "Broken.bundle" / "Broken") << "not a shared object";
}

fs::path WidgetTestDevice::hostPath(const std::string& devicePath) const {
  return device_.host(devicePath);
}

void WidgetTestDevice::writeSettings(const plist::Dictionary& settings) {
  // An empty dictionary removes the file, which lets a test run with no settings file at all.
  if (settings.empty()) {
    fs::remove(hostPath(kg::shared::kMainSettingsPath));
    return;
  }
  kg::shared::writeMainSettings(settings);
}

// Numbers the pages from 0 in list order. No names gives an empty list; use removeEnabledList()
// for a missing one.
void WidgetTestDevice::enablePlugins(const std::vector<std::string>& names) {
  plist::Array list;
  plist::Dictionary table;
  for (std::size_t i = 0; i < names.size(); ++i) {
    list.emplace_back(names[i]);
    table.insert_or_assign(names[i], static_cast<int>(i));
  }
  kg::shared::writeEnabledList(list);
  kg::shared::writeOrderTable(table);
}

void WidgetTestDevice::writeOrderTable(const plist::Dictionary& table) {
  kg::shared::writeOrderTable(table);
}

void WidgetTestDevice::removeEnabledList() {
  fs::remove(hostPath(kg::shared::kEnabledListPath));
}

// Moves the plugins aside and leaves an empty folder. Call restorePlugins() before hiding them
// again or before a test that needs pages.
void WidgetTestDevice::hidePlugins() {
  fs::rename(hostPath(kPluginsFolder), hostPath(kHiddenPluginsFolder));
  fs::create_directories(hostPath(kPluginsFolder));
}

void WidgetTestDevice::restorePlugins() {
  fs::remove_all(hostPath(kPluginsFolder));
  fs::rename(hostPath(kHiddenPluginsFolder), hostPath(kPluginsFolder));
}

// The identifier must have a preset profile. The model stays in force for later tests too.
void WidgetTestDevice::useModel(const std::string& modelIdentifier) {
  kg::device::writeProfile(*kg::device::presetProfile(modelIdentifier));
}

std::vector<std::string> WidgetTestDevice::testPageNames(int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back("TestPage" + std::string(1, char('A' + i)));
  return names;
}

}  // namespace kg::widget::testing

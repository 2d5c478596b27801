// Registering new plugins (the assistant's answer to the register
// notification) against listing the Plugins folder, reading the three lists,
// writing each list that changes once, durably, and the log line of each
// plugin.
#include <DefaultSettings.h>
#include <Foundation/NSFileManager.h>
#include <Foundation/NSLog.h>
#include <KGDeviceFiles/PlistFile.h>
#include <Registration.h>
#include <Shared/Paths.h>
#include <Shared/PluginNames.h>
#include <Shared/Settings.h>

#include <cstdio>
#include <filesystem>

#include "BenchSupport.h"

namespace fs = std::filesystem;

namespace kg::bench {
namespace {

struct Lists {
  plist::Array enabled;
  plist::Array disabled;
  plist::Dictionary order;
  // Writes back all three lists, so that each timed run starts from the same state, with the bench
  // plugins unregistered.
  void restore() const {
    kg::shared::writeEnabledList(enabled);
    kg::shared::writeDisabledList(disabled);
    kg::shared::writeOrderTable(order);
  }
};

void floorRun() {
  auto entries =
      NSFileManager::defaultManager().contentsOfDirectoryAtPath(kg::shared::pluginsFolder());
  auto enabled = kg::shared::readEnabledList();
  auto order = kg::shared::readOrderTable();
  auto disabled = kg::shared::readDisabledList();
  // The size is made signed before the subtraction, so an empty list gives -1 instead of wrapping
  // round. With 4 enabled entries, new plugins are numbered 3, 4, 5 and so on.
  auto next = static_cast<std::int64_t>(enabled.size()) - 1;
  for (const auto& entry : entries) {
    auto name = kg::shared::pluginNameFromEntry(entry);
    // A name already in the order table costs only its log line and changes no list.
    if (order.count(name)) {
      NSLog("%@ Plugin already loaded.", name);
      continue;
    }
    order.insert_or_assign(name, plist::Value(next++));
    disabled.emplace_back(name);
    NSLog("Adding Disabled: %@", name);
  }
  kg::shared::writeOrderTable(order);
  kg::shared::writeDisabledList(disabled);
}

}  // namespace

Rows registrationRows() {
  BenchDevice device;
  device.makeCurrent();
  kg::assistant::createMissingSettingsFiles();
  // Registers the device's own plugins before the snapshot, so that just the bench folders count
  // as new in the timed runs.
  kg::assistant::registerPlugins();
  const Lists before{kg::shared::readEnabledList(), kg::shared::readDisabledList(),
                     kg::shared::readOrderTable()};
  const fs::path plugins = device.host(kg::shared::pluginsFolder());
  Rows rows;
  double perPluginAt100 = 0;
  for (int count : {100, 1000}) {
    for (int i = 0; i < count; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "Bench%04d.bundle", i);
      fs::create_directory(plugins / name);
    }
    const int runs = count == 100 ? 7 : 3;
    // Restoring the lists comes before the clock starts, so its writes are not counted.
    auto timed = [&](void (*work)()) {
      std::vector<double> times;
      for (int r = 0; r < runs; ++r) {
        before.restore();
        double start = monotonicMicros();
        work();
        times.push_back(monotonicMicros() - start);
      }
      return median(times);
    };
    double now = timed(kg::assistant::registerPlugins);
    // Checks the lists left by the last timed registration. This must come before the floor is
    // timed, because floorRun fills the same disabled list itself.
    if (kg::shared::readDisabledList().size() != before.disabled.size() + count) {
      throw std::runtime_error("registration did not register every plugin");
    }
    double floor = timed(floorRun);
    rows.push_back({"registering " + std::to_string(count) + " new plugins", now / 1e3, floor / 1e3,
                    "ms",
                    "listing + reading the lists + writing each once durably + a log line each"});
    // The pass with 100 must run first, as its figure is the anchor for the pass with 1000. If 100
    // plugins take 5000 µs and 1000 take 60000 µs, that is 50 µs against 60 µs each, a ratio of
    // 1.2.
    if (count == 100) {
      perPluginAt100 = now / count;
    } else {
      rows.push_back({"registration per new plugin at 1000", now / count, perPluginAt100, "µs",
                      "per new plugin at 100 (1× is linear)"});
    }
    for (int i = 0; i < count; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "Bench%04d.bundle", i);
      fs::remove(plugins / name);
    }
  }
  // The last timed run left the bench plugins registered, though their folders are now gone.
  before.restore();
  return rows;
}

}  // namespace kg::bench

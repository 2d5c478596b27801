// Opening Notification Center in this process as SpringBoard does (the widget
// host's open and close), against the least an opening must do, in turn;
// and the first opening of a fresh process against reading the settings
// files, loading the page's code and decoding its images once.
#include <DefaultSettings.h>
#include <KGDeviceFiles/PlistFile.h>
#include <Registration.h>
#include <Shared/Paths.h>
#include <WidgetHost.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

#include "../platform/runtime/tests/ChildProcess.h"
#include "BenchSupport.h"
#include "OpeningFloor.h"

namespace fs = std::filesystem;

namespace kg::bench {
namespace {

constexpr int kSteadyRuns = 300;
constexpr int kFreshProcesses = 9;
constexpr auto kSettling = std::chrono::milliseconds(200);

const fs::path kPluginsFolder = "Library/Application Support/Kestrelgate Pro/Plugins";

// The product's own plugins first (Power leading), then test pages up to four.
std::vector<std::string> fourPages() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(fs::path(KG_PAYLOAD_DIR) / kPluginsFolder)) {
    names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return (a == "Power") != (b == "Power") ? a == "Power" : a < b;
  });
  for (char letter = 'A'; names.size() < 4; ++letter)
    names.push_back(std::string("TestPage") + letter);
  names.resize(4);
  return names;
}

std::vector<std::string> testPagesOf(const std::vector<std::string>& names) {
  std::vector<std::string> pages;
  for (const auto& name : names) {
    if (name.starts_with("TestPage")) pages.push_back(name);
  }
  return pages;
}

struct Steady {
  double now = 0;
  double floor = 0;
  std::size_t views = 0;
  std::size_t pictures = 0;
};

// Openings and closings by the host, and floor openings, in turn.
Steady steadyOpenings(kg::springboard::WidgetHost& host) {
  for (int i = 0; i < 30; ++i) {
    host.open();
    host.close();
  }
  host.open();
  OpeningFloor floor(*host.window());
  host.close();
  std::vector<double> openings, floors;
  for (int i = 0; i < kSteadyRuns; ++i) {
    double start = monotonicMicros();
    host.open();
    host.close();
    double middle = monotonicMicros();
    floor.open();
    floors.push_back(monotonicMicros() - middle);
    openings.push_back(middle - start);
  }
  return {median(openings), median(floors), floor.viewCount(), floor.pictureCount()};
}

// The median of the numbers that fresh processes of `argv` print on their
// first line, one process at a time.
std::vector<double> freshProcessMedians(const std::vector<std::string>& argv) {
  std::vector<std::vector<double>> columns;
  for (int i = 0; i < kFreshProcesses; ++i) {
    ChildProcess child(argv);
    auto line = child.readLine(30);
    if (!line) throw std::runtime_error(argv[0] + " printed nothing");
    std::istringstream numbers(*line);
    std::size_t column = 0;
    for (double value; numbers >> value; ++column) {
      if (columns.size() <= column) columns.emplace_back();
      columns[column].push_back(value);
    }
  }
  std::vector<double> medians;
  for (auto& column : columns) medians.push_back(median(column));
  return medians;
}

std::string floorWhat(const Steady& steady) {
  return "3 settings files, a plain tree of its " + std::to_string(steady.views) + " views, " +
         std::to_string(steady.pictures) + " pictures looked up, its radio and host figures once";
}

}  // namespace

Rows widgetRows() {
  const auto pages = fourPages();
  BenchDevice device(testPagesOf(pages));
  device.makeCurrent();
  kg::assistant::createMissingSettingsFiles();
  kg::assistant::recordPrefsVersion();
  kg::assistant::registerPlugins();

  Rows rows;
  enablePages({pages[0]});
  auto first = freshProcessMedians({binary("kg_bench_first_open"), device.root().string()});
  auto floor = freshProcessMedians({binary("kg_floor_first_open"), device.root().string()});
  if (first.size() != 1 || floor.size() != 4) throw std::runtime_error("fresh processes failed");

  kg::springboard::WidgetHost host;
  host.loadWidgets();
  auto one = steadyOpenings(host);
  rows.push_back({"widget opening, 1 page, steady (open and close)", one.now / 1e3, one.floor / 1e3,
                  "ms", floorWhat(one)});
  enablePages(pages);
  // Pages are chosen long before Notification Center is opened; files read
  // again and again are kept only once their times lie behind the clock.
  std::this_thread::sleep_for(kSettling);
  auto four = steadyOpenings(host);
  rows.push_back(
      {"widget opening, 4 pages, steady", four.now / 1e3, four.floor / 1e3, "ms", floorWhat(four)});
  std::ostringstream what;
  what.precision(2);
  what << std::fixed << "files + dlopen of the page (" << (floor[0] + floor[1]) / 1e3
       << " ms) + decoding its " << static_cast<int>(floor[3]) << " PNGs once";
  rows.push_back({"widget opening, 1 page, first in a fresh process", first[0] / 1e3,
                  (floor[0] + floor[1] + floor[2]) / 1e3, "ms", what.str()});
  return rows;
}

}  // namespace kg::bench

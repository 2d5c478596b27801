#pragma once
// What the rows of kg_bench share: timing, the table, devices made for a row.
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace kg::bench {

// One line of the table: now, its floor or anchor measured in the same run,
// and now ÷ floor.
struct Row {
  std::string what;
  double now = 0;
  double floor = 0;
  std::string unit;  // "ms", "µs", "MB"
  std::string floorWhat;
};

using Rows = std::vector<Row>;

double monotonicMicros();
// The median of `runs` timings of `work`, in microseconds.
double medianMicros(int runs, const std::function<void()>& work);
double median(std::vector<double> values);
double percentile(std::vector<double> values, double fraction);

// A fresh device made by `kgsim init` in a temporary folder, removed at the
// end; `pages` names the plugins of its Plugins folder beside the payload's
// (test pages come from the test payload).
class BenchDevice {
 public:
  explicit BenchDevice(const std::vector<std::string>& testPages = {});
  ~BenchDevice();
  BenchDevice(const BenchDevice&) = delete;
  BenchDevice& operator=(const BenchDevice&) = delete;

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path host(const std::string& devicePath) const;
  // Makes this device the process's device root.
  void makeCurrent() const;
  // Runs kgsim on this device; false when it fails.
  bool kgsim(const std::string& arguments) const;

 private:
  std::filesystem::path root_;
};

// Writes the enabled list and the order table for `names`, page i for name i.
void enablePages(const std::vector<std::string>& names);

std::string binary(const std::string& name);
// Runs a program to its end, its standard output discarded; true when it
// exited 0.
bool runProgram(const std::vector<std::string>& argv);

Rows widgetRows();
Rows plistRows();
Rows notifyRows();
Rows registrationRows();
Rows memoryRows();
Rows settingsRows();
Rows kgsimRows();
Rows installRows();
Rows webRows();

}  // namespace kg::bench

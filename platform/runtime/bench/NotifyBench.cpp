// Darwin notification costs across real processes on a temporary device.
//   NotifyLatencyAcrossProcesses: notify_post here to the callback in another
//   process (the helper stamps the monotonic clock in its callback); the
//   median and 99th percentile are reported as counters.
//   PostCost/N: one notify_post with N other processes observing the name.
#include <CoreFoundation/notify.h>
#include <KGTesting/TemporaryDevice.h>
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../tests/ChildProcess.h"

namespace {

long long monotonicNanoseconds() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

void NotifyLatencyAcrossProcesses(benchmark::State& state) {
  kg::testing::TemporaryDevice root;
  ChildProcess observer({KG_NOTIFY_HELPER, "stamp", "com.example.bench.latency"});
  if (observer.readLine(10) != "ready") {
    state.SkipWithError("helper did not start");
    return;
  }
  std::vector<double> latencies;
  for (auto _ : state) {
    long long posted = monotonicNanoseconds();
    notify_post("com.example.bench.latency");
    auto line = observer.readLine(10);
    if (!line) {
      state.SkipWithError("no delivery");
      return;
    }
    double micros = static_cast<double>(std::stoll(*line) - posted) / 1000.0;
    latencies.push_back(micros);
    state.SetIterationTime(micros / 1e6);
  }
  std::sort(latencies.begin(), latencies.end());
  state.counters["median_us"] = latencies[latencies.size() / 2];
  state.counters["p99_us"] = latencies[latencies.size() * 99 / 100];
}
BENCHMARK(NotifyLatencyAcrossProcesses)
    ->UseManualTime()
    ->Iterations(2000)
    ->Unit(benchmark::kMicrosecond);

void PostCost(benchmark::State& state) {
  kg::testing::TemporaryDevice root;
  std::vector<std::unique_ptr<ChildProcess>> observers;
  for (int i = 0; i < state.range(0); ++i) {
    observers.push_back(std::make_unique<ChildProcess>(
        std::vector<std::string>{KG_NOTIFY_HELPER, "sink", "com.example.bench.cost"}));
    if (observers.back()->readLine(10) != "ready") {
      state.SkipWithError("helper did not start");
      return;
    }
  }
  for (auto _ : state) notify_post("com.example.bench.cost");
}
BENCHMARK(PostCost)->Arg(0)->Arg(1)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

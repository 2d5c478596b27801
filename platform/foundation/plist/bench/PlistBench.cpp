// Reader and writer throughput on a 1 KiB and a 1 MiB property list, XML and
// binary. `plist_bench --write-files=DIR` writes the same lists for
// plistlib_bench.py, which times Python's plistlib on them.
#include <KGDeviceFiles/PlistFile.h>
#include <KGPropertyList/Plist.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

// The values depend only on `i`, so repeated runs measure the same list. The icon byte wraps at
// 256: record 300 is filled with 44.
plist::Dictionary record(int i) {
  return plist::Dictionary{
      {"kKestrelgateLcoation", "30\u00B015\u2032N 97\u00B045\u2032W"},
      {"name", "Plugin " + std::to_string(i)},
      {"page", i},
      {"scale", 2.5 * i},
      {"enabled", i % 2 == 0},
      {"modified", plist::Date{340187405.0 + i}},
      {"icon", plist::Data(24, static_cast<std::uint8_t>(i))},
      {"tags", plist::Array{"a", "b", i}},
  };
}

// A settings-like list of records of every type, the fewest whose XML form
// takes at least `xmlBytes`.
plist::Value sampleOfSize(std::size_t xmlBytes) {
  auto key = [](int i) { return "record " + std::to_string(i); };
  plist::Dictionary root;
  int count = 0;
  // Each size check serializes the whole list, so a large target grows 64 records at a time to
  // keep those checks few.
  const int step = xmlBytes > 4096 ? 64 : 1;
  while (plist::serialize(root).size() < xmlBytes) {
    for (int k = 0; k < step; ++k, ++count) root.emplace(key(count), record(count));
  }
  // Takes back what the last batch added too much, one record at a time. The first removal that
  // drops below the target is undone, and at least one record always stays.
  while (count > 1) {
    auto last = root.extract(key(count - 1));
    if (plist::serialize(root).size() < xmlBytes) {
      root.insert(std::move(last));
      break;
    }
    --count;
  }
  return root;
}

const plist::Value& sample(std::int64_t kib) {
  // Built once, on the first call. The benchmarks call this before their timed loops, so building
  // is not measured.
  static const plist::Value small = sampleOfSize(1024);
  static const plist::Value large = sampleOfSize(1 << 20);
  return kib == 1 ? small : large;
}

plist::Format formatOf(std::int64_t code) {
  return code == 0 ? plist::Format::XML : plist::Format::Binary;
}

void label(benchmark::State& state) {
  state.SetLabel(std::string(state.range(0) == 0 ? "XML" : "binary") + ", " +
                 (state.range(1) == 1 ? "1 KiB" : "1 MiB"));
}

void BM_Read(benchmark::State& state) {
  // Serialized ahead of the loop, so that only parsing is timed.
  auto bytes = plist::serialize(sample(state.range(1)), formatOf(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(plist::parse(bytes));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
  label(state);
}

void BM_Write(benchmark::State& state) {
  const plist::Value& value = sample(state.range(1));
  std::size_t size = 0;
  for (auto _ : state) {
    auto bytes = plist::serialize(value, formatOf(state.range(0)));
    // Each pass writes the same value, so the last size stands for them all when the bytes are
    // totalled.
    size = bytes.size();
    benchmark::DoNotOptimize(bytes);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
  label(state);
}

// The first argument picks the format (0 for XML, 1 for binary) and the second the size in KiB,
// giving four runs per benchmark. formatOf, sample and label rely on this order.
BENCHMARK(BM_Read)->ArgsProduct({{0, 1}, {1, 1024}});
BENCHMARK(BM_Write)->ArgsProduct({{0, 1}, {1, 1024}});

}  // namespace

int main(int argc, char** argv) {
  const char* prefix = "--write-files=";
  // Handled before the benchmark library sees the arguments, and only when it is the sole one. The
  // rest of the argument after the prefix is the folder.
  if (argc == 2 && std::strncmp(argv[1], prefix, std::strlen(prefix)) == 0) {
    std::filesystem::path folder = argv[1] + std::strlen(prefix);
    std::filesystem::create_directories(folder);
    for (std::int64_t kib : {1, 1024}) {
      std::string stem = kib == 1 ? "1KiB" : "1MiB";
      if (!plist::writeHostFile(folder / (stem + ".xml"), sample(kib), plist::Format::XML) ||
          !plist::writeHostFile(folder / (stem + ".bin"), sample(kib), plist::Format::Binary)) {
        return 1;
      }
    }
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// kg_bench: the system's speed and memory beside their floors, one table per
// run. Each row measures the system now and, in the same run, the least work
// that could do the same job (or, for property lists, libplist 2.2 on the same
// bytes). `kg_bench [SECTION...]` runs only the sections named; an unknown
// name lists them.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <set>
#include <string>
#include <vector>

#include "BenchSupport.h"

namespace {

std::string number(double value) {
  char text[32];
  if (value >= 100) {
    std::snprintf(text, sizeof text, "%.0f", value);
  } else if (value >= 10) {
    std::snprintf(text, sizeof text, "%.1f", value);
  } else if (value >= 1) {
    std::snprintf(text, sizeof text, "%.2f", value);
  } else {
    std::snprintf(text, sizeof text, "%.3f", value);
  }
  return text;
}

void print(const kg::bench::Row& row) {
  double ratio = row.floor > 0 ? row.now / row.floor : NAN;
  std::printf("| %s | %s %s | %s: %s %s | %s× |\n", row.what.c_str(), number(row.now).c_str(),
              row.unit.c_str(), row.floorWhat.c_str(), number(row.floor).c_str(), row.unit.c_str(),
              number(ratio).c_str());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kg::bench;
  const std::vector<std::pair<const char*, Rows (*)()>> sections = {
      {"widget", widgetRows},
#ifdef KG_BENCH_LIBPLIST
      {"plist", plistRows},
#endif
      {"notify", notifyRows}, {"registration", registrationRows}, {"settings", settingsRows},
      {"kgsim", kgsimRows},   {"install", installRows},           {"memory", memoryRows},
      {"web", webRows}};
  std::set<std::string> chosen(argv + 1, argv + argc);
  for (const auto& name : chosen) {
    bool known = false;
    for (const auto& [section, rows] : sections) known = known || name == section;
    if (!known && name == "plist") {
      std::fprintf(stderr,
                   "kg_bench: this build has no plist section: it needs libplist-2.0 "
                   "(scripts/deps.sh bench), then a new configure\n");
      return 2;
    }
    if (!known) {
      std::string names;
      for (const auto& [section, rows] : sections)
        names += (names.empty() ? "" : ", ") + std::string(section);
      std::fprintf(stderr, "kg_bench: no section %s (%s)\n", name.c_str(), names.c_str());
      return 2;
    }
  }
  std::printf("| what | now | floor or anchor, same run | ratio |\n|---|---|---|---|\n");
  int failures = 0;
  for (const auto& [section, rows] : sections) {
    if (!chosen.empty() && !chosen.count(section)) continue;
    try {
      for (const auto& row : rows()) print(row);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "kg_bench: %s failed: %s\n", section, e.what());
      ++failures;
    }
  }
  return failures ? 1 : 0;
}

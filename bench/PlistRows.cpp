// Property-list reading and writing against libplist 2.2, in this process, on
// the same files: a settings file of 15 keys and a list of about 0.5 MB in
// binary form, each in XML and binary.
#include <KGDeviceFiles/PlistFile.h>
#include <KGPropertyList/Plist.h>
#include <plist/plist.h>

#include <filesystem>
#include <functional>
#include <string>

#include "BenchSupport.h"

namespace fs = std::filesystem;

namespace kg::bench {
namespace {

// The location string has a degree sign and primes, so even the small sample makes reader and
// writer handle text beyond ASCII.
plist::Value settingsFile() {
  return plist::Dictionary{
      {"kKestrelgateEnableWidget", true},
      {"kKestrelgateUseBackground", true},
      {"kKestrelgateConfirmationDialog", true},
      {"kKestrelgateRememberLastActivePage", false},
      {"kKestrelgateLaunchCount", 0},
      {"kKestrelgateViewAnnouncements", 0},
      {"kKestrelgateCameraMode", 0},
      {"kKestrelgateCameraApp", "Camera (Default)"},
      {"kKestrelgateCameraBundle", "com.apple.camera"},
      {"kKestrelgateLcoation", "30\u00B015\u2032N 97\u00B045\u2032W"},
      {"kKestrelgateCurrentTheme", "Default"},
      {"kKestrelgateLcoationSpeed", "0 MPH"},
      {"kProVersion", "1.0"},
      {"kKestrelgateLastActivePage", 2},
      {"kKestrelgateLastActivePageName", "Power"},
  };
}

// Mixes strings, an integer, a real, a boolean, a date, raw data and a nested array, so that one
// record exercises many value types. For i = 300 the scale is 750.0, enabled is true, and the icon
// is 24 bytes of 44, as the cast keeps only the low eight bits.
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

plist::Value largeList() {
  plist::Dictionary root;
  // The number in each key keeps the keys distinct, so emplace drops no record.
  for (int i = 0; i < 4200; ++i) root.emplace("record " + std::to_string(i), record(i));
  return root;
}

// Microseconds per call: the median of 9 rounds, each long enough to time well.
double perCall(const std::function<void()>& work) {
  // Doubles the number of calls until a round lasts over 20 ms or reaches 2^20 calls. Work of 3 µs
  // takes about 12 ms at 4096 calls and 25 ms at 8192, so it settles on 8192; work slower than 20
  // ms stays at one call. The median round is then divided by that number.
  int calls = 1;
  for (;;) {
    double start = monotonicMicros();
    for (int i = 0; i < calls; ++i) work();
    if (monotonicMicros() - start > 20000 || calls >= (1 << 20)) break;
    calls *= 2;
  }
  return medianMicros(9,
                      [&] {
                        for (int i = 0; i < calls; ++i) work();
                      }) /
         calls;
}

struct Sample {
  std::string what;
  plist::Value value;
};

// Sizes under 10000 bytes are given exactly, as in "9999 B"; 500000 bytes become "500 kB".
std::string sizeText(std::size_t bytes) {
  char text[32];
  if (bytes >= 1 << 20) {
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1e6);
  } else if (bytes >= 10000) {
    std::snprintf(text, sizeof text, "%.0f kB", static_cast<double>(bytes) / 1e3);
  } else {
    std::snprintf(text, sizeof text, "%zu B", bytes);
  }
  return text;
}

}  // namespace

Rows plistRows() {
  std::string pattern = (fs::temp_directory_path() / "kgbench-plist-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
  const fs::path folder = pattern;
  Rows rows;
  const Sample samples[] = {{"small", settingsFile()}, {"large", largeList()}};
  for (const auto& sample : samples) {
    // Each sample is written once by our own writer, and both libraries then read those same
    // bytes.
    for (auto format : {plist::Format::XML, plist::Format::Binary}) {
      const bool xml = format == plist::Format::XML;
      const fs::path file = folder / (sample.what + (xml ? ".xml" : ".bin"));
      if (!plist::writeHostFile(file, sample.value, format))
        throw std::runtime_error("write failed");
      const auto bytes = *kg::readHostFileBytes(file);
      // Points into bytes, which must outlive the timed reads below.
      const auto* text = reinterpret_cast<const char*>(bytes.data());
      const auto length = static_cast<std::uint32_t>(bytes.size());
      plist_t theirs = nullptr;
      (xml ? plist_from_xml : plist_from_bin)(text, length, &theirs);
      // Both parsers must succeed once before anything is timed. The tree libplist makes here is
      // kept as the input of its timed writes, so it is freed only after them.
      if (!theirs || !plist::parse(bytes))
        throw std::runtime_error("cannot parse " + file.string());

      const std::string name = sample.what + " " + (xml ? "XML" : "binary") + " property list (" +
                               sizeText(bytes.size()) + ")";
      // The parsed value is a temporary that dies within the call, so its destruction is timed,
      // just as plist_free is in the libplist read.
      double ourRead = perCall([&] {
        if (!plist::parse(bytes)) throw std::runtime_error("parse failed");
      });
      double theirRead = perCall([&] {
        plist_t parsed = nullptr;
        (xml ? plist_from_xml : plist_from_bin)(text, length, &parsed);
        plist_free(parsed);
      });
      double ourWrite = perCall([&] {
        if (plist::serialize(sample.value, format).empty()) throw std::runtime_error("empty");
      });
      double theirWrite = perCall([&] {
        char* out = nullptr;
        std::uint32_t outLength = 0;
        // Each buffer libplist returns is released with the function that matches its format,
        // inside the timed call.
        if (xml) {
          plist_to_xml(theirs, &out, &outLength);
          plist_to_xml_free(out);
        } else {
          plist_to_bin(theirs, &out, &outLength);
          plist_to_bin_free(out);
        }
      });
      plist_free(theirs);
      rows.push_back({name + ", read", ourRead, theirRead, "µs", "libplist 2.2"});
      rows.push_back({name + ", write", ourWrite, theirWrite, "µs", "libplist 2.2"});
    }
  }
  std::error_code ec;
  // With an error code, a failed cleanup does not throw and the measured rows are still returned.
  fs::remove_all(folder, ec);
  return rows;
}

}  // namespace kg::bench

// libFuzzer target: the ".deb" reader (ar, tar, their compressions and
// control stanzas), headers first and then the streamed data.
#include <cstddef>
#include <cstdint>
#include <string>

#include "../package/ControlFile.h"
#include "../package/DebPackage.h"
#include "../package/PackageError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kgsim::package;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  try {
    DebPackage package = readDebPackage(bytes);
    // What is read must write back and read again the same.
    std::string text = package.control.text();
    auto again = parseStanzas(text);
    if (again.size() != 1 || again.front().fields() != package.control.fields()) __builtin_trap();
    // A file streams no more than its header promised.
    readDataFiles(package, [&](std::size_t index, const ReadData& read) {
      char buffer[4096];
      std::uint64_t total = 0;
      while (std::size_t n = read(buffer, sizeof buffer)) total += n;
      if (total > package.entries[index].size) __builtin_trap();
    });
  } catch (const PackageError&) {
  }
  // The control reader on its own, as the device's status file is read.
  try {
    parseStanzas(bytes);
  } catch (const PackageError&) {
  }
  return 0;
}

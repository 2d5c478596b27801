// Feeds arbitrary bytes, as a property list, to every description the device
// reads from a bundle: a plugin or widget bundle's Info.plist, a program's
// Info.plist and a substrate extension's filter. Whatever they read must
// stay inside the bundle that described it.
#include <Foundation/NSBundle.h>
#include <KGDevice/Applications.h>
#include <KGDeviceFiles/DevicePath.h>
#include <KGPropertyList/Plist.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "../src/SubstrateLoader.h"

namespace fs = std::filesystem;

namespace {

// Made once under the temporary directory (fuzz.sh points it at its own
// folder, which it removes: libFuzzer ends without running exit handlers).
const fs::path& deviceRoot() {
  static const fs::path* root = [] {
    std::string pattern = (fs::temp_directory_path() / "kg-bundle-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    auto* made = new fs::path(fs::path(pattern) / "device");
    if (!kg::files::makeDevice(*made)) std::abort();
    kg::files::setRoot(*made);
    return made;
  }();
  return *root;
}

void write(const std::string& devicePath, std::string_view bytes) {
  fs::path host = deviceRoot() / devicePath.substr(1);
  fs::create_directories(host.parent_path());
  std::ofstream(host, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Nothing, or a file directly inside the folder.
bool staysInside(const std::string& path, const std::string& folder) {
  if (path.empty()) return true;
  if (!path.starts_with(folder + "/")) return false;
  const std::string name = path.substr(folder.size() + 1);
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  deviceRoot();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  // Bundles stay known by path, so each input gets a bundle of its own.
  static unsigned long count = 0;
  const std::string bundle = "/Library/Fuzz/B" + std::to_string(count++) + ".bundle";
  write(bundle + "/Info.plist", bytes);
  if (auto described = NSBundle::bundleWithPath(bundle)) {
    described->bundleIdentifier();
    described->objectForInfoDictionaryKey("NSPrincipalClass");
    if (!staysInside(described->executablePath(), bundle)) std::abort();
  }
  fs::remove_all(deviceRoot() / bundle.substr(1));

  const std::string app = "/Applications/Fuzz.app";
  write(app + "/Info.plist", bytes);
  for (const auto& found : kg::device::installedApplications()) {
    if (found.path != app || !staysInside(found.executable, app) ||
        !kg::device::isPlainIdentifier(found.identifier)) {
      std::abort();
    }
  }

  const std::string extension = kg::springboard::kDynamicLibrariesFolder + std::string("Fuzz");
  write(extension + ".dylib", "not code");
  write(extension + ".plist", bytes);
  for (const auto& library : kg::springboard::librariesForBundle("com.apple.springboard")) {
    if (library != extension + ".dylib") std::abort();
  }
  return 0;
}

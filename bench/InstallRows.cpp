// `kgsim install` of a package of 2 000 files against Debian's own
// `dpkg --root` installing the same package into a folder of its own; each
// install is undone before the next, and the two are taken in turn.
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchSupport.h"

namespace fs = std::filesystem;

namespace kg::bench {
namespace {

constexpr int kFiles = 2000;
constexpr int kInstalls = 5;
constexpr const char* kPackage = "com.example.bench.files";

// A gzip-compressed package of kFiles small files, built by dpkg-deb.
fs::path buildPackage(const fs::path& folder) {
  const fs::path tree = folder / "tree";
  fs::create_directories(tree / "DEBIAN");
  fs::create_directories(tree / "Library/BenchFiles");
  std::ofstream(tree / "DEBIAN/control")
      << "Package: " << kPackage << "\nVersion: 1.0\nArchitecture: all\n"
      << "Maintainer: Bench <bench@example.com>\nDescription: " << kFiles << " small files\n";
  for (int i = 0; i < kFiles; ++i) {
    std::ofstream(tree / "Library/BenchFiles" / ("file" + std::to_string(i)))
        << "file " << i << "\n";
  }
  const fs::path deb = folder / "files.deb";
  if (!runProgram({"/usr/bin/dpkg-deb", "-Zgzip", "--build", tree.string(), deb.string()}))
    throw std::runtime_error("dpkg-deb could not build the package");
  return deb;
}

double timed(const std::vector<std::string>& argv) {
  double start = monotonicMicros();
  if (!runProgram(argv)) throw std::runtime_error(argv[0] + " " + argv[1] + " failed");
  return monotonicMicros() - start;
}

}  // namespace

Rows installRows() {
  BenchDevice device;
  const fs::path folder =
      device.root().parent_path() / (device.root().filename().string() + "-pkg");
  fs::create_directories(folder);
  const auto deb = buildPackage(folder).string();
  const fs::path dpkgRoot = folder / "dpkg-root";
  fs::create_directories(dpkgRoot / "var/lib/dpkg/info");
  fs::create_directories(dpkgRoot / "var/lib/dpkg/updates");
  std::ofstream(dpkgRoot / "var/lib/dpkg/status");
  const std::string kgsim = binary("kgsim"), root = device.root().string();
  const std::vector<std::string> dpkg{"/usr/bin/dpkg", "--root", dpkgRoot.string(),
                                      "--log=/dev/null"};
  auto with = [](std::vector<std::string> words, std::initializer_list<std::string> more) {
    words.insert(words.end(), more);
    return words;
  };
  std::vector<double> installs, dpkgInstalls;
  for (int i = 0; i < kInstalls; ++i) {
    installs.push_back(timed({kgsim, "--root", root, "install", deb}));
    timed({kgsim, "--root", root, "remove", kPackage});
    dpkgInstalls.push_back(timed(with(dpkg, {"-i", deb})));
    timed(with(dpkg, {"-r", kPackage}));
  }
  std::error_code ec;
  fs::remove_all(folder, ec);
  return {{"kgsim install of a package of 2000 files", median(installs) / 1e3,
           median(dpkgInstalls) / 1e3, "ms", "dpkg --root installing the same package"}};
}

}  // namespace kg::bench

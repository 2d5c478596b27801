// SpringBoard's resident memory on a booted device with four pages: after
// the first opening of Notification Center (the anchor) and after 1000 more.
#include <KGDevice/State.h>
#include <KGDeviceFiles/PlistFile.h>
#include <Shared/Paths.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "BenchSupport.h"

namespace kg::bench {
namespace {

constexpr int kOpenings = 1000;

double residentMegabytes(int pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  throw std::runtime_error("no SpringBoard process " + std::to_string(pid));
}

// Shuts the device down however the row ends.
struct Booted {
  const BenchDevice& device;
  ~Booted() { device.kgsim("shutdown"); }
};

}  // namespace

Rows memoryRows() {
  // The product's pages, topped up with test pages to four.
  std::size_t productPages = 0;
  for (const auto& entry : std::filesystem::directory_iterator(
           std::filesystem::path(KG_PAYLOAD_DIR) / kg::shared::pluginsFolder().substr(1))) {
    productPages += entry.path().extension() == ".bundle";
  }
  std::vector<std::string> testPages;
  for (char letter = 'A'; productPages + testPages.size() < 4; ++letter) {
    testPages.push_back(std::string("TestPage") + letter);
  }
  const std::size_t pages = productPages + testPages.size();
  BenchDevice device(testPages);
  device.makeCurrent();
  if (!device.kgsim("boot")) throw std::runtime_error("kgsim boot failed");
  Booted booted{device};
  // The assistant enables every bundle of a fresh device once SpringBoard runs.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (plist::readArray(kg::shared::kEnabledListPath).size() != pages) {
    if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("pages not enabled");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const int pid = kg::device::currentState().springBoardPid;
  auto openAndMeasure = [&] {
    if (!device.kgsim("nc open")) throw std::runtime_error("nc open failed");
    double megabytes = residentMegabytes(pid);
    if (!device.kgsim("nc close")) throw std::runtime_error("nc close failed");
    return megabytes;
  };
  const double first = openAndMeasure();
  for (int i = 0; i < kOpenings - 1; ++i) openAndMeasure();
  const double after = openAndMeasure();
  return {{"SpringBoard resident memory, " + std::to_string(pages) +
               " pages open, at the 1000th opening",
           after, first, "MB", "at the first opening"}};
}

}  // namespace kg::bench

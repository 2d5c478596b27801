// kg_floor_first_open ROOT: the least a first opening must do, in a fresh
// process linked like SpringBoard: read and parse the widget's three settings
// files, load the code of each enabled page, and decode each image the
// opening shows (the widget's background and the pages' theme images at the
// screen's scale) once. Prints the microseconds of the three steps and the
// number of images.
#include <KGDeviceFiles/DevicePath.h>
#include <KGDeviceFiles/PlistFile.h>
#include <Shared/Paths.h>
#include <cairo.h>
#include <dlfcn.h>
#include <time.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

double monotonicMicros() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const fs::path root = argv[1];
  kg::files::setRoot(root);
  const fs::path support = root / "Library/Application Support/Kestrelgate Pro";

  double start = monotonicMicros();
  plist::parse(*kg::readFileBytes(kg::shared::kMainSettingsPath));
  auto enabledList = plist::parse(*kg::readFileBytes(kg::shared::kEnabledListPath));
  plist::parse(*kg::readFileBytes(kg::shared::kOrderTablePath));
  const plist::Array enabled =
      enabledList && enabledList->asArray() ? *enabledList->asArray() : plist::Array{};
  double read = monotonicMicros();

  std::vector<std::string> names;
  for (const auto& element : enabled) {
    const std::string* name = element.asString();
    if (!name) continue;
    names.push_back(*name);
    fs::path code = support / "Plugins" / (*name + ".bundle") / *name;
    if (!dlopen(code.c_str(), RTLD_NOW | RTLD_LOCAL)) return 1;
  }
  double loaded = monotonicMicros();

  std::vector<fs::path> images{
      root / "System/Library/WeeAppPlugins/Kestrelgate.bundle/WeeAppBackground@2x.png"};
  for (const auto& name : names) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(support / "Themes/Default" / name, ec)) {
      if (entry.path().stem().string().ends_with("@2x")) images.push_back(entry.path());
    }
  }
  double decodeStart = monotonicMicros();
  for (const auto& image : images) {
    cairo_surface_t* surface = cairo_image_surface_create_from_png(image.c_str());
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return 1;
    cairo_surface_destroy(surface);
  }
  double decoded = monotonicMicros();
  std::printf("%.1f %.1f %.1f %zu\n", read - start, loaded - read, decoded - decodeStart,
              images.size());
  return 0;
}

// `kgsim devices`: the devices in the devices folder and the one named.
#include <KGDevice/Profile.h>
#include <KGDeviceFiles/DevicePath.h>

#include <cstdlib>
#include <iostream>
#include <set>

#include "Commands.h"

namespace kgsim {
namespace {

namespace fs = std::filesystem;

// Where the default device lives, beside the others made there.
fs::path devicesFolder() {
  // A relative or empty XDG_DATA_HOME counts as unset, as the XDG convention asks. With /data the
  // folder is /data/kestrelgate; otherwise it lies under HOME, or under / when HOME is missing or
  // empty.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "kestrelgate";
  const char* home = std::getenv("HOME");
  return fs::path(home && *home ? home : "/") / ".local/share/kestrelgate";
}

struct Listed {
  fs::path root;
  std::string model, modelName;
  bool booted = false;
};

}  // namespace

// Gathers candidate folders, keeps those that hold a made device, and prints them as JSON or as
// tab-separated lines.
int devicesCommand(Context& context, const Args& args) {
  // The set sorts the paths and drops repeats, so a named device that also lies in the devices
  // folder is listed once. Paths are normalized first because /d/./a and /d/a would otherwise
  // count as two.
  std::set<fs::path> roots;
  std::error_code ec;
  // With the error code given, a devices folder that does not exist yields an empty loop instead
  // of an exception.
  for (const auto& entry : fs::directory_iterator(devicesFolder(), ec)) {
    if (entry.is_directory(ec)) roots.insert(entry.path().lexically_normal());
  }
  if (context.rootGiven || std::getenv("KG_DEVICE_ROOT")) {
    roots.insert(context.root.lexically_normal());
  }
  std::vector<Listed> devices;
  for (const auto& root : roots) {
    Context each{root, true};
    if (!isMade(each)) continue;
    // The root is shared by the whole process and currentProfile reads from it, so it must be set
    // before each profile is read.
    kg::files::setRoot(root);
    auto profile = kg::device::currentProfile();
    devices.push_back(
        {root, profile.modelIdentifier, profile.modelName, runningLaunchd(each) != 0});
  }
  // Puts the root back, so that later reads use the device this command was given.
  kg::files::setRoot(context.root);
  if (args.has("--json")) {
    kg::json::Value::Array list;
    for (const auto& d : devices) {
      list.push_back(kg::json::Value::Object{{"path", d.root.string()},
                                             {"model", d.model},
                                             {"modelName", d.modelName},
                                             {"state", d.booted ? "booted" : "off"}});
    }
    std::cout << kg::json::write(list, 1) << "\n";
    return 0;
  }
  if (devices.empty()) std::cout << "No devices in " << devicesFolder().string() << ".\n";
  for (const auto& d : devices) {
    std::cout << d.model << "\t" << d.modelName << "\t" << (d.booted ? "booted" : "off") << "\t"
              << d.root.string() << "\n";
  }
  return 0;
}

}  // namespace kgsim

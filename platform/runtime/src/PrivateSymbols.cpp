#include <KGDeviceFiles/DevicePath.h>
#include <KGRuntime/PrivateSymbols.h>
#include <dlfcn.h>

#include <map>
#include <mutex>
#include <string>

namespace {

std::mutex mutex;
// Opened libraries stay open; one that failed is tried again next time,
// since it may have been installed since.
std::map<std::string, void*> libraries;
// A loaded library's code does not change, so a symbol once found is kept
// for its device and path; one not found is looked for again each time.
// Keyed by device root, library device path and symbol, NUL-separated.
std::map<std::string, void*> found;

}  // namespace

void* kg::resolvePrivateFunction(std::string_view libraryDevicePath, const char* symbol) {
  if (!symbol || !*symbol) return nullptr;
  const auto deviceRoot = kg::files::root();
  std::string key = deviceRoot.native();
  key.append(1, '\0').append(libraryDevicePath).append(1, '\0').append(symbol);
  {
    std::lock_guard lock(mutex);
    if (auto it = found.find(key); it != found.end()) return it->second;
  }
  auto host = kg::files::hostPath(deviceRoot, libraryDevicePath);
  if (!host) return nullptr;
  std::lock_guard lock(mutex);
  auto& handle = libraries[host->string()];
  if (!handle) handle = dlopen(host->c_str(), RTLD_NOW | RTLD_LOCAL);
  void* function = handle ? dlsym(handle, symbol) : nullptr;
  if (function) {
    found.emplace(std::move(key), function);
  }
  return function;
}

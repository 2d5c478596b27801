#include <KGFoundation/DevicePath.h>
#include <KGRuntime/PrivateSymbols.h>
#include <dlfcn.h>

#include <map>
#include <mutex>
#include <string>
#include <tuple>

namespace {

// Device root, library device path, symbol.
using SymbolKey = std::tuple<std::string, std::string, std::string>;

std::mutex mutex;
// Opened libraries stay open; one that failed is tried again next time,
// since it may have been installed since.
std::map<std::string, void*> libraries;
// A loaded library's code does not change, so a symbol once found is kept
// for its device and path; one not found is looked for again each time.
std::map<SymbolKey, void*, std::less<>> found;

}  // namespace

void* kg::resolvePrivateFunction(std::string_view libraryDevicePath, const char* symbol) {
  if (!symbol || !*symbol) return nullptr;
  const auto deviceRoot = kg::device::root();
  const std::string_view symbolName = symbol;
  const auto key = std::tie(deviceRoot.native(), libraryDevicePath, symbolName);
  {
    std::lock_guard lock(mutex);
    if (auto it = found.find(key); it != found.end()) return it->second;
  }
  auto host = kg::device::hostPath(deviceRoot, libraryDevicePath);
  if (!host) return nullptr;
  std::lock_guard lock(mutex);
  auto& handle = libraries[host->string()];
  if (!handle) handle = dlopen(host->c_str(), RTLD_NOW | RTLD_LOCAL);
  void* function = handle ? dlsym(handle, symbol) : nullptr;
  if (function) {
    found.emplace(SymbolKey(deviceRoot.native(), libraryDevicePath, symbolName), function);
  }
  return function;
}

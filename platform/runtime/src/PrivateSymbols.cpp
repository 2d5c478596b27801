#include <KGFoundation/DevicePath.h>
#include <KGRuntime/PrivateSymbols.h>
#include <dlfcn.h>

#include <map>
#include <mutex>
#include <string>

void* kg::resolvePrivateFunction(std::string_view libraryDevicePath, const char* symbol) {
  if (!symbol || !*symbol) return nullptr;
  auto host = kg::device::hostPath(libraryDevicePath);
  if (!host) return nullptr;
  static std::mutex mutex;
  // Opened libraries stay open; one that failed is tried again next time,
  // since it may have been installed since.
  static std::map<std::string, void*> libraries;
  void* library;
  {
    std::lock_guard lock(mutex);
    auto& handle = libraries[host->string()];
    if (!handle) handle = dlopen(host->c_str(), RTLD_NOW | RTLD_LOCAL);
    library = handle;
  }
  return library ? dlsym(library, symbol) : nullptr;
}

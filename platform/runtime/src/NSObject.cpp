#include <Foundation/NSObject.h>

#include <map>
#include <mutex>
#include <string>

namespace {

// Function-local statics so that bundles' static initialisers may register
// before or after this library's own initialisation.
std::mutex& registryMutex() {
  static std::mutex mutex;
  return mutex;
}

std::map<std::string, Class, std::less<>>& registry() {
  static std::map<std::string, Class, std::less<>> classes;
  return classes;
}

}  // namespace

Class NSClassFromString(std::string_view name) {
  std::lock_guard lock(registryMutex());
  auto it = registry().find(name);
  return it == registry().end() ? nullptr : it->second;
}

void NSRegisterClass(Class cls) {
  if (!cls) return;
  std::lock_guard lock(registryMutex());
  registry()[cls->name()] = std::move(cls);
}

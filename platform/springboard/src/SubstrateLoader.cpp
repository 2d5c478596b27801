/*
 * Loads into SpringBoard the libraries whose filter names its bundle identifier.
 * librariesForBundle selects the paths, and runSubstrateLoader opens them in turn, sorting them
 * into loaded and failed; one failure does not stop the others. A safe mode marker ends the run
 * before any library is looked at.
 */
#include "SubstrateLoader.h"

#include <Foundation/NSFileManager.h>
#include <Foundation/NSLog.h>
#include <KGControl/ControlProtocol.h>
#include <KGDeviceFiles/BundleQuarantine.h>
#include <KGDeviceFiles/DevicePath.h>
#include <KGDeviceFiles/PlistFile.h>
#include <KGSpringBoard/SafeModeMarker.h>
#include <dlfcn.h>

#include <algorithm>

namespace kg::springboard {
namespace {

// A library has to opt in: without a "Filter" dictionary holding a "Bundles" array the answer is
// no. Identifiers must match exactly, case included.
bool filterNames(const std::string& filterPath, const std::string& bundleIdentifier) {
  plist::Dictionary filter = plist::readDictionary(filterPath);
  const plist::Dictionary* inner = plist::dictionaryForKey(filter, "Filter");
  if (!inner) return false;
  const plist::Array* bundles = plist::arrayForKey(*inner, "Bundles");
  if (!bundles) return false;
  return std::any_of(bundles->begin(), bundles->end(),
                     [&](const plist::Value& v) { return v.stringValue() == bundleIdentifier; });
}

}  // namespace

std::vector<std::string> librariesForBundle(const std::string& bundleIdentifier) {
  auto& fm = NSFileManager::defaultManager();
  std::vector<std::string> names = fm.contentsOfDirectoryAtPath(kDynamicLibrariesFolder);
  // Fixes the load order by name, whatever order the folder lists its entries in.
  std::sort(names.begin(), names.end());
  std::vector<std::string> libraries;
  for (const auto& name : names) {
    if (name.ends_with(".plist") || name.starts_with(".")) continue;
    std::string path = kDynamicLibrariesFolder + name;
    bool isDirectory = false;
    if (!fm.fileExistsAtPath(path, &isDirectory) || isDirectory) continue;
    auto dot = name.rfind('.');
    // Only the last extension is cut off: "A.b.dylib" looks for its filter in "A.b.plist", and a
    // name without a dot is used whole.
    std::string base = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    if (filterNames(kDynamicLibrariesFolder + base + ".plist", bundleIdentifier)) {
      libraries.push_back(path);
    }
  }
  return libraries;
}

SubstrateResult runSubstrateLoader() {
  SubstrateResult result;
  auto& fm = NSFileManager::defaultManager();
  if (fm.fileExistsAtPath(kg::springboard::kSafeModeMarkerPath)) {
    // Taken away at once, so the marker holds for a single start and the next one loads extensions
    // again.
    fm.removeItemAtPath(kg::springboard::kSafeModeMarkerPath, nullptr);
    result.safeMode = true;
    NSLog("MS:Warning: safe mode marker found; no extensions are loaded");
    return result;
  }
  for (const auto& path : librariesForBundle(kSpringBoardBundleIdentifier)) {
    if (kg::isQuarantined(path)) {
      NSLog(
          "MS:Warning: not loading %@: it is quarantined, since SpringBoard ended while loading "
          "it; it loads again once its files change",
          path);
      result.failed.push_back(path);
      continue;
    }
    auto host = kg::files::hostPath(path);
    NSLog("MS:Notice: Loading: %@", path);
    // A library whose constructor ends SpringBoard is quarantined by launchd.
    kg::LoadingBundle loading(path);
    // RTLD_NOW makes an unresolved function show up here as a failed load, not later at its first
    // call. RTLD_GLOBAL offers the library's symbols to those loaded after it.
    if (!host || !::dlopen(host->c_str(), RTLD_NOW | RTLD_GLOBAL)) {
      const char* why = ::dlerror();
      // Without a host path dlopen is not tried, so there may be no dlerror text and the fallback
      // names the cause.
      NSLog("MS:Error: dlopen(%@): %@", path, why ? why : "not in the device root");
      result.failed.push_back(path);
      continue;
    }
    result.loaded.push_back(path);
  }
  return result;
}

}  // namespace kg::springboard

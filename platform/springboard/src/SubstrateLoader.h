#pragma once
// The substrate loader's part of SpringBoard's start: dynamic libraries in
// "/Library/MobileSubstrate/DynamicLibraries/" whose filter property list
// names SpringBoard's bundle identifier are loaded, which runs their
// constructors; the safe-mode marker suppresses all of them for one start.
#include <string>
#include <vector>

namespace kg::springboard {

inline constexpr const char* kSpringBoardBundleIdentifier = "com.apple.springboard";
inline constexpr const char* kDynamicLibrariesFolder = "/Library/MobileSubstrate/DynamicLibraries/";

struct SubstrateResult {
  bool safeMode = false;
  std::vector<std::string> loaded;  // device paths, in load order
  std::vector<std::string> failed;  // device paths that matched but would not load
};

// The device paths of the libraries whose filter names `bundleIdentifier`,
// sorted by name: every file of the folder that is not itself a ".plist" and
// has a "<base name>.plist" beside it with Filter → Bundles holding the
// identifier.
std::vector<std::string> librariesForBundle(const std::string& bundleIdentifier);

// Removes the marker and loads nothing when it exists; otherwise loads the
// libraries for SpringBoard. Writes what it does to the system log.
SubstrateResult runSubstrateLoader();

}  // namespace kg::springboard

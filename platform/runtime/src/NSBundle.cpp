/*
 * Turns device paths into shared bundle objects, loads their executables and looks up their
 * resources and translations. A path is resolved to a host folder, whose normalised form is the
 * key that makes repeated requests yield one object; two caches in front of that map skip the
 * resolution. Loading opens the executable, whose static initialisers register classes, and the
 * principal class is then found by name. bundlesMutex guards the object maps and the main bundle
 * override, while loadMutex guards the record of opened code.
 */
#include <Foundation/NSBundle.h>
#include <Foundation/NSLog.h>
#include <KGDeviceFiles/BundleQuarantine.h>
#include <KGDeviceFiles/DevicePath.h>
#include <KGDeviceFiles/FileIdentity.h>
#include <KGDeviceFiles/PlistFile.h>
#include <dlfcn.h>
#include <errno.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>

#include "StringTableFile.h"

namespace fs = std::filesystem;

// Defined only here, so the constructor can be public for std::make_shared while other code cannot
// make the key it asks for.
struct NSBundle::Passkey {};

namespace {

std::mutex bundlesMutex;
// Bundle objects by host folder.
std::map<std::string, std::shared_ptr<NSBundle>> bundles;
// Opened executables by host file. Recursive, because a bundle's static
// initialisers may load further bundles.
std::recursive_mutex loadMutex;
// The handles are never passed to dlclose. Keying by host file lets two bundle objects that
// resolve to the same executable share one opening.
std::map<std::string, void*> openedExecutables;
std::optional<std::string> mainBundleOverride;

std::string withoutTrailingSlashes(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  return std::string(path);
}

// Takes bundlesMutex, which is not recursive, so a caller must not hold it. The environment
// variable counts only when it begins with "/"; otherwise the program name decides.
std::string mainBundleDevicePath() {
  std::lock_guard lock(bundlesMutex);
  if (mainBundleOverride) return *mainBundleOverride;
  if (const char* path = std::getenv("KG_MAIN_BUNDLE"); path && *path == '/') return path;
  return std::string("/Applications/") + program_invocation_short_name + ".app";
}

// Purely textual: "/a/./b" and "/a/b" give the same key, but symbolic links are not followed.
std::string bundleKey(const fs::path& hostFolder) {
  return hostFolder.lexically_normal().string();
}

// Bundles asked for again by the same device path on the same device: found
// with one stat showing the same folder there, instead of a resolution.
struct KnownPath {
  // Device and inode together identify the folder, so a folder replaced at the same path no longer
  // matches and is resolved again.
  dev_t device;
  ino_t inode;
  std::shared_ptr<NSBundle> bundle;
};
std::map<std::string, KnownPath> knownPaths;
std::map<std::string, std::shared_ptr<NSBundle>> mainBundles;  // by device and path
// Bundles whose code is loaded: it stays loaded, whatever happens to its files.
std::set<const NSBundle*> loadedBundles;

// The root is part of the key, so the same device path under another device root is a separate
// entry. The null character keeps root and path from running together.
std::string knownPathKey(std::string_view devicePath) {
  std::string key = kg::files::rootKey(kg::files::root());
  key += '\0';
  key += devicePath;
  return key;
}

// A missing or unreadable file, or a root that is no dictionary, leaves `info` empty, which load()
// later reports for any bundle but the main one.
std::shared_ptr<NSBundle> makeBundle(const std::string& devicePath, bool isMain) {
  plist::Dictionary info;
  if (auto value = plist::readFile(devicePath + "/Info.plist")) {
    if (auto* dictionary = value->asDictionary()) info = std::move(*dictionary);
  }
  return std::make_shared<NSBundle>(NSBundle::Passkey{}, devicePath, std::move(info), isMain);
}

void logCannotLoad(const std::string& path, const std::string& reason) {
  NSLog("Cannot load bundle %@: %@", path, reason);
}

}  // namespace

NSBundle::NSBundle(const Passkey&, std::string devicePath, plist::Dictionary info, bool isMain)
    : path_(std::move(devicePath)), info_(std::move(info)), isMain_(isMain) {}

std::shared_ptr<NSBundle> NSBundle::bundleWithPath(std::string_view devicePath) {
  std::string path = withoutTrailingSlashes(devicePath);
  const std::string known = knownPathKey(path);
  auto folder = kg::currentIdentity(path);
  if (folder) {
    std::lock_guard lock(bundlesMutex);
    auto it = knownPaths.find(known);
    if (it != knownPaths.end() && it->second.device == folder->device &&
        it->second.inode == folder->inode) {
      return it->second.bundle;
    }
  }
  auto host = kg::files::hostPath(path);
  // With an error code the check yields false on a file system error instead of throwing.
  std::error_code ec;
  if (!host || !fs::is_directory(*host, ec)) return nullptr;
  // No lock may be held here, since mainBundleDevicePath() and mainBundle() both take
  // bundlesMutex.
  auto main = kg::files::hostPath(mainBundleDevicePath());
  std::shared_ptr<NSBundle> found;
  if (main && bundleKey(*main) == bundleKey(*host)) {
    found = mainBundle();
  } else {
    std::lock_guard lock(bundlesMutex);
    // The first request for a folder fixes the bundle's device path; a later request by another
    // path to the same host folder gets that object with its original path.
    auto& bundle = bundles[bundleKey(*host)];
    if (!bundle) bundle = makeBundle(path, false);
    found = bundle;
  }
  if (folder) {
    std::lock_guard lock(bundlesMutex);
    // Dropping the whole cache at 256 entries bounds its size and costs only new resolutions,
    // because `bundles` still holds the objects.
    if (knownPaths.size() >= 256) knownPaths.clear();
    knownPaths[known] = {folder->device, folder->inode, found};
  }
  return found;
}

std::shared_ptr<NSBundle> NSBundle::mainBundle() {
  std::string path = mainBundleDevicePath();
  const std::string known = knownPathKey(path);
  {
    std::lock_guard lock(bundlesMutex);
    if (auto it = mainBundles.find(known); it != mainBundles.end()) return it->second;
  }
  auto host = kg::files::hostPath(path);
  // The prefix keeps the main bundle apart from an ordinary object for the same folder, which may
  // already exist with isMain_ false. When the path does not resolve, the device path itself
  // serves as the key.
  std::string key = "main:" + (host ? bundleKey(*host) : path);
  std::lock_guard lock(bundlesMutex);
  auto& bundle = bundles[key];
  if (!bundle) bundle = makeBundle(path, true);
  mainBundles[known] = bundle;
  return bundle;
}

std::string NSBundle::executablePath() const {
  auto name = plist::stringForKey(info_, "CFBundleExecutable");
  // A name with a "/" would load code from elsewhere on the device.
  if (!name || name->empty() || *name == "." || *name == ".." ||
      name->find('/') != std::string::npos) {
    return {};
  }
  return path_ + "/" + *name;
}

// Also true when another bundle object opened the same host file, even though load() was never
// called on this one.
bool NSBundle::isLoaded() const {
  if (isMain_) return true;
  {
    std::lock_guard lock(loadMutex);
    if (loadedBundles.count(this)) return true;
  }
  auto host = kg::files::hostPath(executablePath());
  if (executablePath().empty() || !host) return false;
  std::lock_guard lock(loadMutex);
  return openedExecutables.count(host->string()) != 0;
}

// Checks run from cheap to costly, and each failure logs its own reason. Nothing is recorded on
// failure, so a later call tries again.
bool NSBundle::load() {
  if (isMain_) return true;
  {
    std::lock_guard lock(loadMutex);
    if (loadedBundles.count(this)) return true;
  }
  if (info_.empty()) {
    auto host = kg::files::hostPath(path_ + "/Info.plist");
    std::error_code ec;
    logCannotLoad(path_, !host                   ? "its Info.plist leads outside the device"
                         : fs::exists(*host, ec) ? "its Info.plist cannot be read"
                                                 : "it has no Info.plist");
    return false;
  }
  std::string executable = executablePath();
  if (executable.empty()) {
    logCannotLoad(path_, plist::stringForKey(info_, "CFBundleExecutable").value_or("").empty()
                             ? "its Info.plist names no CFBundleExecutable"
                             : "its CFBundleExecutable is no file name inside the bundle");
    return false;
  }
  auto host = kg::files::hostPath(executable);
  std::error_code ec;
  if (!host || !fs::is_regular_file(*host, ec)) {
    logCannotLoad(path_, "its executable " + executable + " is missing");
    return false;
  }
  std::lock_guard lock(loadMutex);
  // Looked up under the same lock that covers dlopen, so two threads cannot both open the file. It
  // precedes the quarantine check, so code that is already open still counts as loaded.
  if (openedExecutables.count(host->string())) {
    loadedBundles.insert(this);
    return true;
  }
  if (kg::isQuarantined(path_)) {
    logCannotLoad(path_,
                  "it is quarantined, since its process ended while loading it; it loads again "
                  "once its files change");
    return false;
  }
  // Stays alive until the function returns and so spans dlopen, during which the bundle's static
  // initialisers run.
  kg::LoadingBundle loading(path_);
  // Local, so that no later bundle binds to this one's copy of shared code.
  void* handle = dlopen(host->c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* error = dlerror();
    logCannotLoad(path_, error ? error : "its executable will not load");
    return false;
  }
  openedExecutables[host->string()] = handle;
  loadedBundles.insert(this);
  return true;
}

// Loading has to come first, because the class is registered by static initialisers that run
// inside dlopen. A main bundle that names no class gives nothing without a log line.
Class NSBundle::principalClass() {
  if (!load()) return nullptr;
  auto name = plist::stringForKey(info_, "NSPrincipalClass");
  if (!name || name->empty()) {
    if (!isMain_) NSLog("Bundle %@ names no NSPrincipalClass", path_);
    return nullptr;
  }
  Class cls = NSClassFromString(*name);
  if (!cls) NSLog("Bundle %@: no class named %@ is registered", path_, *name);
  return cls;
}

const plist::Value* NSBundle::objectForInfoDictionaryKey(std::string_view key) const {
  return plist::valueForKey(info_, key);
}

std::string NSBundle::bundleIdentifier() const {
  return plist::stringForKey(info_, "CFBundleIdentifier").value_or("");
}

std::optional<std::string> NSBundle::pathForResource(std::string_view name,
                                                     std::string_view type) const {
  if (name.empty()) return std::nullopt;
  while (!type.empty() && type.front() == '.') type.remove_prefix(1);
  std::string file(name);
  if (!type.empty()) file.append(".").append(type);
  // The bundle folder wins over the language folders, the reverse of the order used for string
  // tables.
  for (const char* folder : {"", "/en.lproj", "/English.lproj"}) {
    std::string candidate = path_ + folder + "/" + file;
    auto host = kg::files::hostPath(candidate);
    std::error_code ec;
    if (host && fs::is_regular_file(*host, ec)) return candidate;
  }
  return std::nullopt;
}

std::string NSBundle::localizedStringForKey(std::string_view key, std::string_view value,
                                            std::string_view table) const {
  std::string tableName = table.empty() ? "Localizable" : std::string(table);
  for (const char* folder : {"/en.lproj/", "/English.lproj/", "/"}) {
    auto translations = kg::readSharedStringTableFile(path_ + folder + tableName + ".strings");
    if (!translations) continue;
    if (auto found = plist::stringForKey(*translations, key)) return *found;
    // The first readable table decides. A key missing from "en.lproj" is not sought in
    // "English.lproj" or the bundle folder, and falls through to the default.
    break;
  }
  return std::string(value.empty() ? key : value);
}

std::string NSLocalizedString(std::string_view key) {
  return NSBundle::mainBundle()->localizedStringForKey(key, "", "");
}

std::string NSLocalizedStringFromTable(std::string_view key, std::string_view table) {
  return NSBundle::mainBundle()->localizedStringForKey(key, "", table);
}

// Affects later lookups only: mainBundles is keyed by path, so a new path gets its own entry, and
// bundle objects already handed out keep their path.
void kg::setMainBundlePath(std::string_view devicePath) {
  std::lock_guard lock(bundlesMutex);
  mainBundleOverride = withoutTrailingSlashes(devicePath);
}

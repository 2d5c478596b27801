/*
 * Holds the package records in memory, reading them from the status file and the per-package lists
 * and turning them back into text for a caller to write. Beside the records it keeps an index from
 * each device path to the packages that list it, which answers owner. load, put and erase go
 * through index and unindex so that the two maps agree. Nothing here writes to the device.
 */
#include "PackageDatabase.h"

#include <algorithm>

#include "DebPackage.h"
#include "DeviceFiles.h"
#include "PackageError.h"

namespace kgsim::package {

namespace fs = std::filesystem;

std::string listPath(const std::string& name) {
  return std::string(kInfoFolder) + name + ".list";
}

std::map<std::string, std::string> InstalledPackage::conffiles() const {
  std::map<std::string, std::string> files;
  std::string text = status.get("Conffiles").value_or("");
  size_t start = 0;
  while (start < text.size()) {
    size_t end = std::min(text.find('\n', start), text.size());
    std::string line = text.substr(start, end - start);
    size_t space = line.rfind(' ');
    // The split is at the last space, so a path may itself hold spaces: "/etc/my file 0a1b" gives
    // the path "/etc/my file". Lines without a space or a leading slash are passed over.
    if (space != std::string::npos && line.starts_with('/')) {
      files[line.substr(0, space)] = line.substr(space + 1);
    }
    start = end + 1;
  }
  return files;
}

PackageDatabase PackageDatabase::load(const fs::path& root) {
  PackageDatabase database;
  auto status = readDeviceFile(root, kStatusFile);
  if (!status) return database;
  for (Stanza& stanza : parseStanzas(*status)) {
    auto name = stanza.get("Package");
    if (!name || !validPackageName(*name)) {
      throw PackageError(std::string("the device's package database (") + kStatusFile +
                         ") holds a stanza without a valid Package field");
    }
    InstalledPackage package{std::move(stanza), {}};
    // A package without a list file is still loaded, with no paths.
    std::string list = readDeviceFile(root, listPath(*name)).value_or("");
    size_t start = 0;
    while (start < list.size()) {
      size_t end = list.find('\n', start);
      if (end == std::string::npos) end = list.size();
      if (end > start) package.paths.push_back(list.substr(start, end - start));
      start = end + 1;
    }
    database.put(*name, std::move(package));
  }
  return database;
}

const InstalledPackage* PackageDatabase::find(const std::string& name) const {
  auto it = packages_.find(name);
  return it == packages_.end() ? nullptr : &it->second;
}

std::map<std::string, Stanza> PackageDatabase::installedControls() const {
  std::map<std::string, Stanza> controls;
  for (const auto& [name, package] : packages_) {
    if (package.installed()) controls[name] = package.status;
  }
  return controls;
}

std::optional<std::string> PackageDatabase::owner(const std::string& devicePath,
                                                  const std::string& except) const {
  auto it = owners_.find(devicePath);
  if (it == owners_.end()) return std::nullopt;
  for (const std::string& name : it->second) {
    if (name != except) return name;
  }
  return std::nullopt;
}

void PackageDatabase::index(const std::string& name, const InstalledPackage& package) {
  for (const std::string& path : package.paths) {
    auto& names = owners_[path];
    // A path listed twice by one package is indexed once, so unindexing leaves no second copy of
    // the name.
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
}

void PackageDatabase::unindex(const std::string& name) {
  const InstalledPackage* package = find(name);
  if (!package) return;
  for (const std::string& path : package->paths) {
    auto it = owners_.find(path);
    if (it == owners_.end()) continue;
    // A path whose last owner goes loses its entry too.
    std::erase(it->second, name);
    if (it->second.empty()) owners_.erase(it);
  }
}

void PackageDatabase::put(const std::string& name, InstalledPackage package) {
  // The old paths must leave the index while the old record is still there to name them; otherwise
  // owner would go on reporting paths the package no longer lists.
  unindex(name);
  index(name, package);
  packages_[name] = std::move(package);
}

void PackageDatabase::erase(const std::string& name) {
  // This comes first because unindex finds the paths through the record erased next.
  unindex(name);
  packages_.erase(name);
}

std::string PackageDatabase::statusText() const {
  std::string status;
  for (const auto& [name, package] : packages_) {
    if (!status.empty()) status += "\n";
    status += package.status.text();
  }
  return status;
}

std::string PackageDatabase::listText(const std::string& name) const {
  std::string list;
  if (const InstalledPackage* package = find(name)) {
    for (const auto& path : package->paths) list += path + "\n";
  }
  return list;
}

}  // namespace kgsim::package

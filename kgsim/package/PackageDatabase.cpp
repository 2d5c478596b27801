#include "PackageDatabase.h"

#include <KGFoundation/DevicePath.h>

#include <algorithm>

#include "DebPackage.h"
#include "DeviceFiles.h"
#include "PackageError.h"

namespace kgsim::package {

namespace fs = std::filesystem;

namespace {

std::string listPath(const std::string& name) {
  return std::string(kInfoFolder) + name + ".list";
}

}  // namespace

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
    std::string list = readDeviceFile(root, listPath(*name)).value_or("");
    size_t start = 0;
    while (start < list.size()) {
      size_t end = list.find('\n', start);
      if (end == std::string::npos) end = list.size();
      if (end > start) package.paths.push_back(list.substr(start, end - start));
      start = end + 1;
    }
    database.packages_[*name] = std::move(package);
  }
  return database;
}

const InstalledPackage* PackageDatabase::find(const std::string& name) const {
  auto it = packages_.find(name);
  return it == packages_.end() ? nullptr : &it->second;
}

std::optional<std::string> PackageDatabase::owner(const std::string& devicePath,
                                                  const std::string& except) const {
  for (const auto& [name, package] : packages_) {
    if (name == except) continue;
    if (std::find(package.paths.begin(), package.paths.end(), devicePath) != package.paths.end())
      return name;
  }
  return std::nullopt;
}

void PackageDatabase::put(const std::string& name, InstalledPackage package) {
  packages_[name] = std::move(package);
}

void PackageDatabase::erase(const std::string& name) {
  packages_.erase(name);
}

void PackageDatabase::save(const fs::path& root, const std::string& changed) const {
  if (const InstalledPackage* package = find(changed)) {
    std::string list;
    for (const auto& path : package->paths) list += path + "\n";
    writeDeviceFile(root, listPath(changed), list);
  } else {
    std::error_code ec;
    fs::remove(resolveUnder(root, listPath(changed)), ec);
  }
  std::string status;
  for (const auto& [name, package] : packages_) {
    if (!status.empty()) status += "\n";
    status += package.status.text();
  }
  writeDeviceFile(root, kStatusFile, status);
}

}  // namespace kgsim::package

#pragma once
// The device's package database, kept like the phone's dpkg: a status file
// with one stanza per installed package, and for each package a list of the
// device paths it placed ("info/NAME.list": its files and links, and the
// folders it made).
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ControlFile.h"

namespace kgsim::package {

inline constexpr const char* kStatusFile = "/private/var/lib/dpkg/status";
inline constexpr const char* kInfoFolder = "/private/var/lib/dpkg/info/";

struct InstalledPackage {
  Stanza status;
  std::vector<std::string> paths;  // device paths, in the order they were placed
};

class PackageDatabase {
 public:
  // Reads the database of the device at `root`; a device without one has no
  // packages. Throws PackageError for a status file kgsim cannot read.
  static PackageDatabase load(const std::filesystem::path& root);

  const std::map<std::string, InstalledPackage>& packages() const { return packages_; }
  const InstalledPackage* find(const std::string& name) const;
  // The package other than `except` whose list holds `devicePath`.
  std::optional<std::string> owner(const std::string& devicePath, const std::string& except) const;

  void put(const std::string& name, InstalledPackage package);
  void erase(const std::string& name);
  // Writes the status file and the lists of `changed` (removed when it is no
  // longer installed), each replaced whole. Throws PackageError.
  void save(const std::filesystem::path& root, const std::string& changed) const;

 private:
  std::map<std::string, InstalledPackage> packages_;
};

}  // namespace kgsim::package

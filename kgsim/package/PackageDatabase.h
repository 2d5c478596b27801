#pragma once
// The device's package database, kept as dpkg keeps it: a status file with
// one stanza per package, and for each package a list of the device paths it
// placed ("info/NAME.list": its files and links, and the folders it made).
// Paths are listed as the device resolves them, without links on the way.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ControlFile.h"

namespace kgsim::package {

inline constexpr const char* kDatabaseFolder = "/private/var/lib/dpkg";
inline constexpr const char* kStatusFile = "/private/var/lib/dpkg/status";
inline constexpr const char* kInfoFolder = "/private/var/lib/dpkg/info/";
inline constexpr const char* kInstalledStatus = "install ok installed";
// Removed without --purge: only its conffiles are left.
inline constexpr const char* kConfigFilesStatus = "deinstall ok config-files";

struct InstalledPackage {
  Stanza status;
  std::vector<std::string> paths;  // device paths, in the order they were placed
  bool installed() const { return status.get("Status") == kInstalledStatus; }
  // Its Conffiles field: path → MD5 of the file as the package shipped it.
  std::map<std::string, std::string> conffiles() const;
};

std::string listPath(const std::string& name);

class PackageDatabase {
 public:
  // Reads the database of the device at `root`; a device without one has no
  // packages. Throws PackageError for a status file kgsim cannot read.
  static PackageDatabase load(const std::filesystem::path& root);

  const std::map<std::string, InstalledPackage>& packages() const { return packages_; }
  const InstalledPackage* find(const std::string& name) const;
  // The control stanzas of the packages that are installed, not just configured.
  std::map<std::string, Stanza> installedControls() const;
  // A package other than `except` whose list holds `devicePath`.
  std::optional<std::string> owner(const std::string& devicePath, const std::string& except) const;

  void put(const std::string& name, InstalledPackage package);
  void erase(const std::string& name);

  std::string statusText() const;
  std::string listText(const std::string& name) const;

 private:
  void index(const std::string& name, const InstalledPackage& package);
  void unindex(const std::string& name);

  std::map<std::string, InstalledPackage> packages_;
  std::map<std::string, std::vector<std::string>> owners_;  // path → packages
};

}  // namespace kgsim::package
